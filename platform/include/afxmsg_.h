// Message maps: static tables of the messages a class handles, looked up through the
// chain of base-class maps.
#pragma once

#include "windef.h"
#include "winuser.h"

// Declared only, since the member pointer types below need the class names and not their
// definitions.
class CCmdTarget;
class CWnd;

// Tells the dispatcher which type a handler has. A new signature needs a member in AFX_MSG_HANDLER
// and a case in CWnd::OnWndMsg; without the case, its messages count as not handled.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_vv,     // void (void): a command or notification
    AfxSig_vw,     // void (UINT_PTR): WM_TIMER
    AfxSig_vwWb,   // void (UINT, CWnd*, BOOL): WM_ACTIVATE
    AfxSig_vOWNER, // void (int, LPDRAWITEMSTRUCT): WM_DRAWITEM
};

// Handlers of derived classes are cast to this base type. The call works because the table belongs
// to the class of the object it is called on, or to one of its bases.
typedef void (CCmdTarget::*AFX_PMSG)(void);

// Only the member that matches the entry's nSig may be read; AfxSig_vv goes with pfn, for example.
union AFX_MSG_HANDLER {
    AFX_PMSG pfn;
    void (CWnd::*pfnTimer)(UINT_PTR);
    void (CWnd::*pfnActivate)(UINT, CWnd*, BOOL);
    void (CWnd::*pfnDrawItem)(int, LPDRAWITEMSTRUCT);
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    // Last id of the range, itself included; equal to nID when the entry is for one id.
    UINT nLastID;
    // AfxSig_end here marks the end of the table, whatever the other fields hold.
    UINT_PTR nSig;
    AFX_MSG_HANDLER handler;
};

struct AFX_MSGMAP {
    // A function and not a pointer to the map, so the base class's table is reached only when a
    // search gets there. Null in the root map.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The first entry of a map's own table for that message, notification code and id.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                            UINT nID);

// The declaring macros name their functions virtual, as the framework's classes always have. A
// class that marks its own overrides `override` would otherwise draw clang's warning on them.
#if defined(__clang__)
#define AFX_MACRO_VIRTUALS_BEGIN                                                                   \
    _Pragma("clang diagnostic push")                                                               \
        _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")
// Must follow each BEGIN, or the warning stays off for the rest of the code being compiled.
#define AFX_MACRO_VIRTUALS_END _Pragma("clang diagnostic pop")
#else
#define AFX_MACRO_VIRTUALS_BEGIN
#define AFX_MACRO_VIRTUALS_END
#endif

// clang-format off
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    AFX_MACRO_VIRTUALS_BEGIN                                                                       \
    virtual const AFX_MSGMAP* GetMessageMap() const;                                               \
    AFX_MACRO_VIRTUALS_END

// Opens the table and leaves it unfinished, so END_MESSAGE_MAP must follow with only entry macros
// between. The table is static and made once for the class. ThisClass lets the entry macros name
// handlers without being given the class, and goes unused when a map has no entries.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the entry that stops the search and links the map to the base class's. The base named in
// BEGIN_MESSAGE_MAP decides where the search goes on, so naming a class further up skips the
// handlers between.
#define END_MESSAGE_MAP()                                                                          \
            {0, 0, 0, 0, AfxSig_end, {.pfn = nullptr}}                                             \
        };                                                                                         \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,                    \
                                              &_messageEntries[0]};                                \
        return &messageMap;                                                                        \
    }

// The casts cut code and id to 16 bits, the size in which they arrive in the message's wParam. A
// code written as -1 is stored as 65535 and so matches the high word received. The handler takes
// no arguments, so one that serves a range isn't told which id came.
#define ON_COMMAND_RANGE_CODE(code, id, lastId, memberFxn)                                         \
    {WM_COMMAND, (WORD)(code), (WORD)(id), (WORD)(lastId), AfxSig_vv,                              \
     {.pfn = static_cast<AFX_PMSG>(&ThisClass::memberFxn)}},

#define ON_CONTROL(code, id, memberFxn) ON_COMMAND_RANGE_CODE(code, id, id, memberFxn)
// BN_CLICKED is 0, so this makes the same entry as ON_COMMAND: a button click and a menu command
// with the same id reach the same handler.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)

// Code and id are 0 because window messages are searched for with 0 in both. The cast makes a
// handler with the wrong parameters fail to compile.
#define ON_WM_TIMER()                                                                              \
    {WM_TIMER, 0, 0, 0, AfxSig_vw,                                                                 \
     {.pfnTimer = static_cast<void (CWnd::*)(UINT_PTR)>(&ThisClass::OnTimer)}},

// The handler takes no parameters, so it shares the signature and the union member of the command
// handlers.
#define ON_WM_NCDESTROY()                                                                          \
    {WM_NCDESTROY, 0, 0, 0, AfxSig_vv,                                                             \
     {.pfn = static_cast<AFX_PMSG>(&ThisClass::OnNcDestroy)}},

#define ON_WM_DRAWITEM()                                                                           \
    {WM_DRAWITEM, 0, 0, 0, AfxSig_vOWNER,                                                          \
     {.pfnDrawItem = static_cast<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(&ThisClass::OnDrawItem)}},

// CWnd's own map has no entry for this message, so a class must add this line for its OnActivate
// to be called.
#define ON_WM_ACTIVATE()                                                                           \
    {WM_ACTIVATE, 0, 0, 0, AfxSig_vwWb,                                                            \
     {.pfnActivate = static_cast<void (CWnd::*)(UINT, CWnd*, BOOL)>(&ThisClass::OnActivate)}},
// clang-format on
