/*
 * Finds the handler for a message by searching a class's static table and then those of its base
 * classes, so a derived class's entry wins over an inherited one. Window messages go through a
 * small cache in front of that search, while commands are searched afresh each time, by code and
 * id, and called directly. The chain ends at the map of CCmdTarget, which has no entries and no
 * base.
 */
#include "FrameworkState.h"

#include <array>
#include <cstdint>

// Both ends of the id range count: an entry for 10 to 12 matches 10, 11 and 12. The table must
// finish with an AfxSig_end entry, the only thing that stops the loop.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                            UINT nID) {
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID &&
            nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

namespace platform {

namespace {

// The maps are static tables, so what a search through a chain found stays true: the last
// answers are kept, each in a place that the map and the message give.
struct FoundEntry {
    const AFX_MSGMAP* map = nullptr;
    UINT message = 0;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
};
constexpr std::size_t kFoundPlaces = 64;
std::array<FoundEntry, kFoundPlaces> g_found_entries;

const AFX_MSGMAP_ENTRY* search_chain(const AFX_MSGMAP* map, UINT message) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // Window message entries carry 0 as code and id, so 0 is what must be asked for.
        if (const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(map->lpEntries, message, 0, 0))
            return entry;
    }
    return nullptr;
}

} // namespace

const AFX_MSGMAP_ENTRY* find_message_entry(const AFX_MSGMAP* map, UINT message) {
    // Dividing by the alignment drops address bits that are the same for every map. With an
    // alignment of 8, a map at 4096 and message 275 give 512 + 275 = 787, which is place 19 of 64.
    auto place =
        (reinterpret_cast<std::uintptr_t>(map) / alignof(AFX_MSGMAP) + message) % kFoundPlaces;
    FoundEntry& found = g_found_entries[place];
    // Two pairs may share a place, so both map and message are compared, and the newer answer
    // replaces the older. A search that found nothing is kept too, as a null entry.
    if (found.map != map || found.message != message)
        found = {map, message, search_chain(map, message)};
    return found.entry;
}

} // namespace platform

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {.pfn = nullptr}}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* entry =
            AfxFindMessageEntry(map->lpEntries, WM_COMMAND, static_cast<UINT>(nCode), nID);
        // An entry with another signature is not called; the search goes on in the base class's
        // map.
        if (entry && entry->nSig == AfxSig_vv) {
            (this->*entry->handler.pfn)();
            return TRUE;
        }
    }
    return FALSE;
}
