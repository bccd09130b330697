// The drawing calls over the device's graphics services.
#include "DeviceValues.h"

#include "device/Dib.h"
#include "device/Text.h"

#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>

#include <cstddef>
#include <cstring>

using namespace platform;

// The bitmap description has the target's layout on the 32-bit build.
static_assert(sizeof(void*) != 4 || sizeof(BITMAP) == 24);

// The owner-draw request is the device's, laid out as the platform's structure.
static_assert(sizeof(DRAWITEMSTRUCT) == sizeof(device::DrawItemData));
// Equal size alone would not catch two swapped fields, so the offsets are compared as well.
// Changing either structure without the other stops the build here.
static_assert(offsetof(DRAWITEMSTRUCT, itemState) == offsetof(device::DrawItemData, item_state));
static_assert(offsetof(DRAWITEMSTRUCT, hwndItem) == offsetof(device::DrawItemData, item_window));
static_assert(offsetof(DRAWITEMSTRUCT, hDC) == offsetof(device::DrawItemData, dc));
// The device structure has no rectangle member at this place, so its left field is matched with
// the start of rcItem.
static_assert(offsetof(DRAWITEMSTRUCT, rcItem) == offsetof(device::DrawItemData, left));
static_assert(offsetof(DRAWITEMSTRUCT, itemData) == offsetof(device::DrawItemData, item_data));

namespace {

device::Gdi& gdi() {
    return current_device().gdi();
}

// Device handles are 32 bits wide, so a native handle is narrowed to its low 32 bits. It is the
// counterpart of native_from, which turns device handles into the native ones given to callers.
std::uint32_t object_of(const void* handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

Value dc_value(HDC hdc) {
    return object_value(hdc, trace::HandleKind::DeviceContext);
}

// RECT stores four edges, so it must go through from_edges. StretchBlt, by contrast, already has
// an origin and a size and fills its rectangles directly; mixing up the two forms would turn a
// right edge into a width.
device::Rect to_rect(const RECT& rect) {
    return device::Rect::from_edges(rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

// Finds a bitmap resource by number, decodes it and hands the pixels to the graphics services,
// which return the handle. The checks run from the simulated failure through module and name to
// the resource data, and the first that fails decides the error code.
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    TracedCall call("LoadBitmapW",
                    {{"hInstance", object_value(hInstance, trace::HandleKind::Module)},
                     {"lpBitmapName", resource_value(lpBitmapName)}});
    device::Device& device = current_device();
    // The simulated failure is looked up by the resource number, so a single bitmap can be made to
    // fail while others load. It comes before the module checks and therefore wins over their
    // errors.
    if (device.faults().call_fails("LoadBitmapW", LOWORD(lpBitmapName)))
        return call.fails<HBITMAP>(nullptr, object_value(nullptr, trace::HandleKind::Bitmap),
                                   ERROR_NOT_ENOUGH_MEMORY);
    const device::Module* module = device.system_module();
    // Only numbered resources are supported. MAKEINTRESOURCE(130) passes IS_INTRESOURCE, while a
    // pointer to a name string does not and gives ERROR_RESOURCE_NAME_NOT_FOUND.
    if (!module || module->handle() != value_of(hInstance) || !IS_INTRESOURCE(lpBitmapName))
        return call.fails<HBITMAP>(nullptr, object_value(nullptr, trace::HandleKind::Bitmap),
                                   ERROR_RESOURCE_NAME_NOT_FOUND);
    const device::ResourceEntry* entry =
        device.find_system_resource(device::ResourceType::Bitmap, LOWORD(lpBitmapName));
    // An empty dib has two causes, which the error code below keeps apart: no such resource gives
    // ERROR_RESOURCE_NAME_NOT_FOUND, and a resource that cannot be decoded gives
    // ERROR_INVALID_PARAMETER.
    std::optional<device::DecodedDib> dib = entry ? device::decode_dib(entry->data) : std::nullopt;
    if (!dib)
        return call.fails<HBITMAP>(nullptr, object_value(nullptr, trace::HandleKind::Bitmap),
                                   entry ? ERROR_INVALID_PARAMETER : ERROR_RESOURCE_NAME_NOT_FOUND);
    HBITMAP bitmap = native_from<HBITMAP>(gdi().create_bitmap(std::move(*dib)));
    return call.returns(bitmap, object_value(bitmap, trace::HandleKind::Bitmap));
}

// Describes bitmaps only; a handle for which the graphics services know no bitmap gives
// ERROR_INVALID_HANDLE. On success the result is the number of bytes written.
int GetObjectW(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject) {
    TracedCall call("GetObjectW",
                    {{"hgdiobj", object_value(hgdiobj, trace::HandleKind::GraphicsObject)},
                     {"cbBuffer", int_value(cbBuffer)},
                     {"lpvObject", pointer_value(lpvObject)}});
    const device::BitmapObject* bitmap = gdi().bitmap(object_of(hgdiobj));
    // The buffer must hold a whole BITMAP, which is 24 bytes on the 32-bit build, so a cbBuffer of
    // 20 fails there. A null buffer for a valid bitmap is reported as ERROR_INSUFFICIENT_BUFFER
    // too.
    if (!bitmap || cbBuffer < static_cast<int>(sizeof(BITMAP)) || !lpvObject)
        return call.fails(0, int_value(0),
                          bitmap ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_HANDLE);
    // Zeroed first, so the fields not filled in below, among them the bmBits pointer, reach the
    // caller as zero.
    BITMAP info{};
    info.bmWidth = bitmap->pixels().width();
    info.bmHeight = bitmap->pixels().height();
    // Rows are rounded up to whole 16-bit words. Three pixels at 24 bits are 72 bits; 72 + 15 =
    // 87, 87 / 16 = 5, and 5 * 2 = 10 bytes, one more than the 9 bytes of pixels.
    info.bmWidthBytes = ((info.bmWidth * bitmap->bits_per_pixel() + 15) / 16) * 2;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->bits_per_pixel());
    std::memcpy(lpvObject, &info, sizeof info);
    call.gives("lpvObject",
               Value::structure("BITMAP", {{"bmWidth", int_value(info.bmWidth)},
                                           {"bmHeight", int_value(info.bmHeight)},
                                           {"bmBitsPixel", number_value(info.bmBitsPixel)}}));
    return call.returns(static_cast<int>(sizeof info), int_value(sizeof info));
}

HDC CreateCompatibleDC(HDC hdc) {
    TracedCall call("CreateCompatibleDC", {{"hdc", dc_value(hdc)}});
    // This call has no number to tell one use from another, so its simulated failure is filed
    // under 0.
    if (current_device().faults().call_fails("CreateCompatibleDC", 0))
        return call.fails<HDC>(nullptr, dc_value(nullptr), ERROR_NOT_ENOUGH_MEMORY);
    std::uint32_t memory = gdi().create_memory_dc(object_of(hdc));
    if (!memory)
        return call.fails<HDC>(nullptr, dc_value(nullptr), ERROR_INVALID_HANDLE);
    HDC created = native_from<HDC>(memory);
    return call.returns(created, dc_value(created));
}

BOOL DeleteDC(HDC hdc) {
    TracedCall call("DeleteDC", {{"hdc", dc_value(hdc)}});
    if (!gdi().delete_dc(object_of(hdc)))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

// Puts an object into a device context and returns the one it replaces. Callers keep that handle
// to select it back later.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    TracedCall call("SelectObject",
                    {{"hdc", dc_value(hdc)},
                     {"hgdiobj", object_value(hgdiobj, trace::HandleKind::GraphicsObject)}});
    // The optional keeps failure apart from the previous handle, whatever its value: only an empty
    // optional leads to ERROR_INVALID_HANDLE.
    std::optional<std::uint32_t> previous = gdi().select(object_of(hdc), object_of(hgdiobj));
    if (!previous)
        return call.fails<HGDIOBJ>(nullptr,
                                   object_value(nullptr, trace::HandleKind::GraphicsObject),
                                   ERROR_INVALID_HANDLE);
    auto selected = native_from<HGDIOBJ>(*previous);
    return call.returns(selected, object_value(selected, trace::HandleKind::GraphicsObject));
}

BOOL DeleteObject(HGDIOBJ hObject) {
    TracedCall call("DeleteObject",
                    {{"hObject", object_value(hObject, trace::HandleKind::GraphicsObject)}});
    if (!gdi().delete_object(object_of(hObject)))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop) {
    TracedCall call("StretchBlt", {{"hdcDest", dc_value(hdcDest)},
                                   {"nXOriginDest", int_value(nXOriginDest)},
                                   {"nYOriginDest", int_value(nYOriginDest)},
                                   {"nWidthDest", int_value(nWidthDest)},
                                   {"nHeightDest", int_value(nHeightDest)},
                                   {"hdcSrc", dc_value(hdcSrc)},
                                   {"nXOriginSrc", int_value(nXOriginSrc)},
                                   {"nYOriginSrc", int_value(nYOriginSrc)},
                                   {"nWidthSrc", int_value(nWidthSrc)},
                                   {"nHeightSrc", int_value(nHeightSrc)},
                                   {"dwRop", dwRop == SRCCOPY ? Value::symbol("SRCCOPY", SRCCOPY)
                                                              : hex_value(dwRop)}});
    // Plain copying is the only raster operation carried out; any other code is refused before a
    // pixel is touched.
    if (dwRop != SRCCOPY) {
        return fail(call, ERROR_INVALID_PARAMETER);
    }
    // These rectangles are origin and size, not edges. A source of 16 by 16 with a destination of
    // 32 by 32 is thus enlarged twofold in both directions.
    if (!gdi().stretch_copy(object_of(hdcDest),
                            {nXOriginDest, nYOriginDest, nWidthDest, nHeightDest},
                            object_of(hdcSrc), {nXOriginSrc, nYOriginSrc, nWidthSrc, nHeightSrc}))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

// Changes the background colour kept in the device context, so the setting lasts beyond this call.
// An unknown context yields CLR_INVALID, which is not a colour, so callers can tell it from a
// previous value.
COLORREF SetBkColor(HDC hdc, COLORREF crColor) {
    TracedCall call("SetBkColor", {{"hdc", dc_value(hdc)}, {"crColor", colour_value(crColor)}});
    device::DeviceContext* context = gdi().context(object_of(hdc));
    if (!context)
        return call.returns<COLORREF>(CLR_INVALID, Value::symbol("CLR_INVALID", CLR_INVALID));
    // The old colour must be read before the assignment below overwrites it, as it is the return
    // value.
    COLORREF previous = context->background.colorref();
    context->background = device::Color::from_colorref(crColor);
    return call.returns(previous, colour_value(previous));
}

// Works like SetBkColor, but on the text colour of the context.
COLORREF SetTextColor(HDC hdc, COLORREF crColor) {
    TracedCall call("SetTextColor", {{"hdc", dc_value(hdc)}, {"crColor", colour_value(crColor)}});
    device::DeviceContext* context = gdi().context(object_of(hdc));
    if (!context)
        return call.returns<COLORREF>(CLR_INVALID, Value::symbol("CLR_INVALID", CLR_INVALID));
    COLORREF previous = context->text.colorref();
    context->text = device::Color::from_colorref(crColor);
    return call.returns(previous, colour_value(previous));
}

BOOL ExtTextOutW(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString,
                 UINT cbCount, const int* lpDx) {
    // The view takes exactly cbCount characters, so the string needs no terminator and cbCount
    // must not exceed its length. For a null string the count is ignored and the text is empty.
    std::u16string_view text =
        lpString ? std::u16string_view(lpString, cbCount) : std::u16string_view();
    TracedCall call(
        "ExtTextOutW",
        {{"hdc", dc_value(hdc)},
         {"X", int_value(X)},
         {"Y", int_value(Y)},
         {"fuOptions",
          (fuOptions & ETO_OPAQUE) ? Value::symbol("ETO_OPAQUE", fuOptions) : hex_value(fuOptions)},
         {"lprc", rect_value(lprc)},
         {"lpString", lpString ? Value::string(device::to_utf8(text)) : pointer_value(nullptr)},
         {"cbCount", number_value(cbCount)},
         {"lpDx", pointer_value(lpDx)}});
    std::optional<device::Rect> opaque;
    // A background is filled only when ETO_OPAQUE is set and a rectangle is given; otherwise
    // opaque stays empty. With an empty text this is a way to fill a plain rectangle.
    if ((fuOptions & ETO_OPAQUE) && lprc)
        opaque = to_rect(*lprc);
    if (!gdi().text_out(object_of(hdc), {X, Y}, opaque, text))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    TracedCall call("DrawEdge", {{"hdc", dc_value(hdc)},
                                 {"qrc", rect_value(qrc)},
                                 {"edge", hex_value(edge)},
                                 {"grfFlags", hex_value(grfFlags)}});
    // The null test comes first because to_rect reads the rectangle. Both causes of failure share
    // one error code.
    if (!qrc || !gdi().draw_edge(object_of(hdc), to_rect(*qrc), edge, grfFlags))
        return fail(call, ERROR_INVALID_HANDLE);
    // With BF_ADJUST the caller's rectangle shrinks to the area inside the edge. This happens
    // after drawing, which needs the outer bounds.
    if (grfFlags & BF_ADJUST) {
        // One pixel is counted for an outer line and one for an inner line. EDGE_RAISED has both,
        // so with BF_RECT the rectangle 0, 0, 100, 50 becomes 2, 2, 98, 48; BDR_SUNKENOUTER alone
        // would give 1, 1, 99, 49. Sides not named in grfFlags stay where they are.
        int inset = ((edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) ? 1 : 0) +
                    ((edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) ? 1 : 0);
        if (grfFlags & BF_LEFT)
            qrc->left += inset;
        if (grfFlags & BF_TOP)
            qrc->top += inset;
        if (grfFlags & BF_RIGHT)
            qrc->right -= inset;
        if (grfFlags & BF_BOTTOM)
            qrc->bottom -= inset;
    }
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
    TracedCall call("DrawFocusRect", {{"hDC", dc_value(hDC)}, {"lprc", rect_value(lprc)}});
    if (!lprc || !gdi().draw_focus_rect(object_of(hDC), to_rect(*lprc)))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    TracedCall call("CopyRect",
                    {{"lprcDst", pointer_value(lprcDst)}, {"lprcSrc", rect_value(lprcSrc)}});
    // A null pointer on either side gives FALSE and leaves the destination untouched; no error
    // code is named here.
    if (!lprcDst || !lprcSrc)
        return call.returns<BOOL>(FALSE, bool_value(FALSE));
    *lprcDst = *lprcSrc;
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

// Draws text within a rectangle and returns the height reported by the graphics services, with
// uFormat handed to them unchanged.
int DrawTextW(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
    std::u16string_view text;
    // A negative nCount means that the string ends at its terminator; otherwise exactly nCount
    // characters are taken. For "Hello", -1 gives all five letters and 2 gives "He". A null string
    // leaves the view empty, whatever the count.
    if (lpString)
        text = nCount < 0 ? std::u16string_view(lpString)
                          : std::u16string_view(lpString, static_cast<std::size_t>(nCount));
    TracedCall call("DrawTextW", {{"hDC", dc_value(hDC)},
                                  {"lpString", Value::string(device::to_utf8(text))},
                                  {"nCount", int_value(nCount)},
                                  {"lpRect", rect_value(lpRect)},
                                  {"uFormat", hex_value(uFormat)}});
    if (!lpRect)
        return call.returns(0, int_value(0));
    int height = gdi().draw_text(object_of(hDC), text, to_rect(*lpRect), uFormat);
    return call.returns(height, int_value(height));
}
