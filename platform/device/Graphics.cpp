// The drawing calls over the device's graphics services.
#include "backend/Graphics.h"
#include "DeviceValues.h"

#include "device/Dib.h"
#include "device/Text.h"

#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>

#include <cstddef>
#include <cstring>

// The bitmap description has the target's layout on the 32-bit build.
static_assert(sizeof(void*) != 4 || sizeof(BITMAP) == 24);

// The owner-draw request is the device's, laid out as the platform's structure.
static_assert(sizeof(DRAWITEMSTRUCT) == sizeof(device::DrawItemData));
// Equal sizes would still let two fields trade places, so the offsets are compared as well. The
// rectangle is matched by its first edge, left.
static_assert(offsetof(DRAWITEMSTRUCT, itemState) == offsetof(device::DrawItemData, item_state));
static_assert(offsetof(DRAWITEMSTRUCT, hwndItem) == offsetof(device::DrawItemData, item_window));
static_assert(offsetof(DRAWITEMSTRUCT, hDC) == offsetof(device::DrawItemData, dc));
static_assert(offsetof(DRAWITEMSTRUCT, rcItem) == offsetof(device::DrawItemData, left));
static_assert(offsetof(DRAWITEMSTRUCT, itemData) == offsetof(device::DrawItemData, item_data));

namespace platform::backend {

namespace {

device::Gdi& gdi() {
    return current_device().gdi();
}

// Keeps the low 32 bits of the handle, the width of the device's object numbers. native_from
// widens such a number with zeros, so a handle made from one comes back here as the same number.
std::uint32_t object_of(const void* handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

device::Rect to_rect(const RECT& rect) {
    return device::Rect::from_edges(rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

HBITMAP load_bitmap(HINSTANCE instance, LPCWSTR name) {
    device::Device& device = current_device();
    const device::Module* module = device.system_module();
    // Only the system module's own handle with a numeric name gets past this point. A string name
    // has to stop here, because LOWORD below would cut its pointer down to an arbitrary number.
    if (!module || module->handle() != value_of(instance) || !IS_INTRESOURCE(name)) {
        set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const device::ResourceEntry* entry =
        device.find_system_resource(device::ResourceType::Bitmap, LOWORD(name));
    std::optional<device::DecodedDib> dib = entry ? device::decode_dib(entry->data) : std::nullopt;
    if (!dib) {
        // The entry tells the two failures apart: a bitmap that was found but could not be decoded
        // gives ERROR_INVALID_PARAMETER, and an absent one gives the module's own code for a
        // missing bitmap.
        set_last_error(entry ? ERROR_INVALID_PARAMETER
                             : module->missing_resource_error(device::ResourceType::Bitmap));
        return nullptr;
    }
    return native_from<HBITMAP>(gdi().create_bitmap(std::move(*dib)));
}

// Returns false with info untouched when the object is not a bitmap, and leaves the last error as
// it was.
bool describe_bitmap(HGDIOBJ object, BITMAP& info) {
    const device::BitmapObject* bitmap = gdi().bitmap(object_of(object));
    if (!bitmap)
        return false;
    info.bmWidth = bitmap->pixels().width();
    info.bmHeight = bitmap->pixels().height();
    // Rows are rounded up to whole 16-bit words. A row of 5 pixels at 24 bits is 120 bits: (120 +
    // 15) / 16 gives 8 words, so 16 bytes.
    info.bmWidthBytes = ((info.bmWidth * bitmap->bits_per_pixel() + 15) / 16) * 2;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->bits_per_pixel());
    return true;
}

HDC create_compatible_dc(HDC dc) {
    // A zero from the device means failure, and native_from turns it into the null HDC that the
    // caller tests for.
    std::uint32_t memory = gdi().create_memory_dc(object_of(dc));
    if (!memory)
        set_last_error(ERROR_INVALID_HANDLE);
    return native_from<HDC>(memory);
}

bool delete_dc(HDC dc) {
    return gdi().delete_dc(object_of(dc)) || fails_with(ERROR_INVALID_HANDLE);
}

// The optional keeps a failed selection apart from the previous object's handle, whatever value
// that handle has. The previous object is returned so that the caller can select it again later.
std::optional<HGDIOBJ> select_object(HDC dc, HGDIOBJ object) {
    std::optional<std::uint32_t> previous = gdi().select(object_of(dc), object_of(object));
    if (!previous) {
        set_last_error(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    return native_from<HGDIOBJ>(*previous);
}

bool delete_object(HGDIOBJ object) {
    return gdi().delete_object(object_of(object)) || fails_with(ERROR_INVALID_HANDLE);
}

// Only copies are drawn.
bool stretch_blt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                 int source_y, int source_width, int source_height, DWORD rop) {
    if (rop != SRCCOPY)
        return fails_with(ERROR_INVALID_PARAMETER);
    return gdi().stretch_copy(object_of(destination), {x, y, width, height}, object_of(source),
                              {source_x, source_y, source_width, source_height}) ||
           fails_with(ERROR_INVALID_HANDLE);
}

COLORREF set_bk_color(HDC dc, COLORREF colour) {
    device::DeviceContext* context = gdi().context(object_of(dc));
    if (!context)
        return CLR_INVALID;
    // The old colour is read before it is overwritten because it is the return value. An unknown
    // context has already left with CLR_INVALID and no change to the last error.
    COLORREF previous = context->background.colorref();
    context->background = device::Color::from_colorref(colour);
    return previous;
}

COLORREF set_text_color(HDC dc, COLORREF colour) {
    device::DeviceContext* context = gdi().context(object_of(dc));
    if (!context)
        return CLR_INVALID;
    COLORREF previous = context->text.colorref();
    context->text = device::Color::from_colorref(colour);
    return previous;
}

bool ext_text_out(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                  const int*) {
    std::optional<device::Rect> opaque;
    // The rectangle counts only together with ETO_OPAQUE. With either one absent the optional
    // stays empty and no background rectangle is passed on.
    if ((options & ETO_OPAQUE) && rect)
        opaque = to_rect(*rect);
    // The length is taken from count, so the text needs no terminator. Null text becomes an empty
    // view, which still lets a call pass an opaque rectangle without any characters.
    std::u16string_view shown = text ? std::u16string_view(text, count) : std::u16string_view();
    return gdi().text_out(object_of(dc), {x, y}, opaque, shown) || fails_with(ERROR_INVALID_HANDLE);
}

bool draw_edge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    if (!rect || !gdi().draw_edge(object_of(dc), to_rect(*rect), edge, flags))
        return fails_with(ERROR_INVALID_HANDLE);
    if (flags & BF_ADJUST) {
        // The outer and the inner edge each take one unit. EDGE_RAISED has both, so the inset is
        // 2, and with BF_RECT a rectangle of 0, 0, 100, 20 becomes 2, 2, 98, 18. The edge has been
        // drawn by now with the rectangle as it came in, and only the sides named in flags move.
        int inset = ((edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) ? 1 : 0) +
                    ((edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) ? 1 : 0);
        if (flags & BF_LEFT)
            rect->left += inset;
        if (flags & BF_TOP)
            rect->top += inset;
        if (flags & BF_RIGHT)
            rect->right -= inset;
        if (flags & BF_BOTTOM)
            rect->bottom -= inset;
    }
    return true;
}

bool draw_focus_rect(HDC dc, const RECT* rect) {
    if (!rect || !gdi().draw_focus_rect(object_of(dc), to_rect(*rect)))
        return fails_with(ERROR_INVALID_HANDLE);
    return true;
}

int draw_text(HDC dc, LPCWSTR text, int count, RECT& rect, UINT format) {
    std::u16string_view shown;
    // A negative count means the text ends at its terminator. Any other count is the exact number
    // of characters to take, with no search for a terminator.
    if (text)
        shown = count < 0 ? std::u16string_view(text)
                          : std::u16string_view(text, static_cast<std::size_t>(count));
    return gdi().draw_text(object_of(dc), shown, to_rect(rect), format);
}

} // namespace platform::backend
