// Basic types of the platform. Wide characters are 16 bits on every build.
#pragma once

#include <cstddef>
#include <cstdint>

// Fixed at 32 bits, because unsigned long is 64 bits wide on some hosts and would change structure
// layouts.
typedef std::uint32_t DWORD;
typedef int BOOL;
typedef unsigned char BYTE;
typedef std::uint16_t WORD;
typedef unsigned int UINT;
typedef std::int32_t LONG;
typedef std::int32_t INT;
typedef std::uint32_t ULONG;
typedef std::intptr_t INT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::uintptr_t DWORD_PTR;
// Message parameters are pointer-sized because many messages carry a pointer or handle in them.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;

typedef char CHAR;
// char16_t is a type of its own, so wide L"" literals don't convert to it; write literals with _T
// or the u prefix.
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef LPWSTR LPTSTR;
typedef LPCWSTR LPCTSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef DWORD* LPDWORD;

typedef void* HANDLE;
// Gives each handle its own structure type, so passing an HWND where an HDC is expected fails to
// compile. Handles typed as HANDLE lose that check.
#define DECLARE_HANDLE(name)                                                                       \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HRSRC);
typedef HINSTANCE HMODULE;
typedef HANDLE HGDIOBJ;
typedef HANDLE HGLOBAL;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
#define CONST const
#define WINAPI
#define CALLBACK

// Pastes the prefix onto the literal, so _T("a") becomes u"a". A macro name as argument is not
// expanded first.
#define _T(x) u##x
#define TEXT(x) u##x

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xFFFF))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xFFFF))
// The inverse of LOWORD and HIWORD: MAKELONG(1, 5) is 0x00050001, whose low word is 1 and high
// word 5.
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xFFFF)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xFFFF)))     \
                                                      << 16))
// Red sits in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;
