// The drawing calls over the device's graphics services.
#include "TracedCall.h"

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
static_assert(offsetof(DRAWITEMSTRUCT, itemState) == offsetof(device::DrawItemData, item_state));
static_assert(offsetof(DRAWITEMSTRUCT, hwndItem) == offsetof(device::DrawItemData, item_window));
static_assert(offsetof(DRAWITEMSTRUCT, hDC) == offsetof(device::DrawItemData, dc));
static_assert(offsetof(DRAWITEMSTRUCT, rcItem) == offsetof(device::DrawItemData, left));
static_assert(offsetof(DRAWITEMSTRUCT, itemData) == offsetof(device::DrawItemData, item_data));

namespace {

device::Gdi& gdi() {
    return current_device().gdi();
}

std::uint32_t object_of(const void* handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

std::string show_object(const void* handle) {
    return handle ? show_value(object_of(handle)) : "NULL";
}

std::string show_rect(const RECT* rect) {
    if (!rect)
        return "NULL";
    return "{" + std::to_string(rect->left) + ", " + std::to_string(rect->top) + ", " +
           std::to_string(rect->right) + ", " + std::to_string(rect->bottom) + "}";
}

std::string show_colour(COLORREF colour) {
    return "RGB(" + std::to_string(colour & 0xFF) + ", " + std::to_string((colour >> 8) & 0xFF) +
           ", " + std::to_string((colour >> 16) & 0xFF) + ")";
}

device::Rect to_rect(const RECT& rect) {
    return device::Rect::from_edges(rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    TracedCall call("LoadBitmapW", {show_value(value_of(hInstance)), show_resource(lpBitmapName)});
    device::Device& device = current_device();
    const device::Module* module = device.system_module();
    if (!module || module->handle() != value_of(hInstance) || !IS_INTRESOURCE(lpBitmapName)) {
        set_last_error(ERROR_RESOURCE_NAME_NOT_FOUND);
        return call.returns<HBITMAP>(nullptr, with_error("NULL"));
    }
    const device::ResourceEntry* entry =
        device.find_system_resource(device::ResourceType::Bitmap, LOWORD(lpBitmapName));
    std::optional<device::DecodedDib> dib = entry ? device::decode_dib(entry->data) : std::nullopt;
    if (!dib) {
        set_last_error(entry ? ERROR_INVALID_PARAMETER : ERROR_RESOURCE_NAME_NOT_FOUND);
        return call.returns<HBITMAP>(nullptr, with_error("NULL"));
    }
    HBITMAP bitmap = native_from<HBITMAP>(gdi().create_bitmap(std::move(*dib)));
    return call.returns(bitmap, show_object(bitmap));
}

int GetObjectW(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject) {
    TracedCall call("GetObjectW",
                    {show_object(hgdiobj), show_int(cbBuffer), show_pointer(lpvObject)});
    const device::BitmapObject* bitmap = gdi().bitmap(object_of(hgdiobj));
    if (!bitmap || cbBuffer < static_cast<int>(sizeof(BITMAP)) || !lpvObject) {
        set_last_error(bitmap ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_HANDLE);
        return call.returns(0, with_error("0"));
    }
    BITMAP info{};
    info.bmWidth = bitmap->pixels().width();
    info.bmHeight = bitmap->pixels().height();
    info.bmWidthBytes = ((info.bmWidth * bitmap->bits_per_pixel() + 15) / 16) * 2;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->bits_per_pixel());
    std::memcpy(lpvObject, &info, sizeof info);
    return call.returns(static_cast<int>(sizeof info),
                        std::to_string(sizeof info) + " (" + std::to_string(info.bmWidth) + " x " +
                            std::to_string(info.bmHeight) + ", " +
                            std::to_string(info.bmBitsPixel) + " bits)");
}

HDC CreateCompatibleDC(HDC hdc) {
    TracedCall call("CreateCompatibleDC", {show_object(hdc)});
    std::uint32_t memory = gdi().create_memory_dc(object_of(hdc));
    if (!memory) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns<HDC>(nullptr, with_error("NULL"));
    }
    return call.returns(native_from<HDC>(memory), show_value(memory));
}

BOOL DeleteDC(HDC hdc) {
    TracedCall call("DeleteDC", {show_object(hdc)});
    if (!gdi().delete_dc(object_of(hdc)))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, "TRUE");
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    TracedCall call("SelectObject", {show_object(hdc), show_object(hgdiobj)});
    std::optional<std::uint32_t> previous = gdi().select(object_of(hdc), object_of(hgdiobj));
    if (!previous) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns<HGDIOBJ>(nullptr, with_error("NULL"));
    }
    return call.returns(native_from<HGDIOBJ>(*previous), show_value(*previous));
}

BOOL DeleteObject(HGDIOBJ hObject) {
    TracedCall call("DeleteObject", {show_object(hObject)});
    if (!gdi().delete_object(object_of(hObject)))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, "TRUE");
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop) {
    TracedCall call("StretchBlt",
                    {show_object(hdcDest), show_int(nXOriginDest), show_int(nYOriginDest),
                     show_int(nWidthDest), show_int(nHeightDest), show_object(hdcSrc),
                     show_int(nXOriginSrc), show_int(nYOriginSrc), show_int(nWidthSrc),
                     show_int(nHeightSrc), dwRop == SRCCOPY ? "SRCCOPY" : show_value(dwRop)});
    if (dwRop != SRCCOPY) {
        return fail(call, ERROR_INVALID_PARAMETER);
    }
    if (!gdi().stretch_copy(object_of(hdcDest),
                            {nXOriginDest, nYOriginDest, nWidthDest, nHeightDest},
                            object_of(hdcSrc), {nXOriginSrc, nYOriginSrc, nWidthSrc, nHeightSrc}))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, "TRUE");
}

COLORREF SetBkColor(HDC hdc, COLORREF crColor) {
    TracedCall call("SetBkColor", {show_object(hdc), show_colour(crColor)});
    device::DeviceContext* context = gdi().context(object_of(hdc));
    if (!context)
        return call.returns<COLORREF>(CLR_INVALID, "CLR_INVALID");
    COLORREF previous = context->background.colorref();
    context->background = device::Color::from_colorref(crColor);
    return call.returns(previous, show_colour(previous));
}

COLORREF SetTextColor(HDC hdc, COLORREF crColor) {
    TracedCall call("SetTextColor", {show_object(hdc), show_colour(crColor)});
    device::DeviceContext* context = gdi().context(object_of(hdc));
    if (!context)
        return call.returns<COLORREF>(CLR_INVALID, "CLR_INVALID");
    COLORREF previous = context->text.colorref();
    context->text = device::Color::from_colorref(crColor);
    return call.returns(previous, show_colour(previous));
}

BOOL ExtTextOutW(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString,
                 UINT cbCount, const int* lpDx) {
    std::u16string_view text =
        lpString ? std::u16string_view(lpString, cbCount) : std::u16string_view();
    TracedCall call("ExtTextOutW",
                    {show_object(hdc), show_int(X), show_int(Y),
                     (fuOptions & ETO_OPAQUE) ? "ETO_OPAQUE" : show_value(fuOptions),
                     show_rect(lprc), lpString ? "\"" + device::to_utf8(text) + "\"" : "NULL",
                     show_dword(cbCount), lpDx ? "&" : "NULL"});
    std::optional<device::Rect> opaque;
    if ((fuOptions & ETO_OPAQUE) && lprc)
        opaque = to_rect(*lprc);
    if (!gdi().text_out(object_of(hdc), {X, Y}, opaque, text))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, "TRUE");
}

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    TracedCall call("DrawEdge",
                    {show_object(hdc), show_rect(qrc), show_value(edge), show_value(grfFlags)});
    if (!qrc || !gdi().draw_edge(object_of(hdc), to_rect(*qrc), edge, grfFlags))
        return fail(call, ERROR_INVALID_HANDLE);
    if (grfFlags & BF_ADJUST) {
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
    return call.returns<BOOL>(TRUE, "TRUE");
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
    TracedCall call("DrawFocusRect", {show_object(hDC), show_rect(lprc)});
    if (!lprc || !gdi().draw_focus_rect(object_of(hDC), to_rect(*lprc)))
        return fail(call, ERROR_INVALID_HANDLE);
    return call.returns<BOOL>(TRUE, "TRUE");
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    TracedCall call("CopyRect", {show_pointer(lprcDst), show_rect(lprcSrc)});
    if (!lprcDst || !lprcSrc)
        return call.returns<BOOL>(FALSE, "FALSE");
    *lprcDst = *lprcSrc;
    return call.returns<BOOL>(TRUE, "TRUE");
}

int DrawTextW(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
    std::u16string_view text;
    if (lpString)
        text = nCount < 0 ? std::u16string_view(lpString)
                          : std::u16string_view(lpString, static_cast<std::size_t>(nCount));
    TracedCall call("DrawTextW", {show_object(hDC), "\"" + device::to_utf8(text) + "\"",
                                  show_int(nCount), show_rect(lpRect), show_value(uFormat)});
    if (!lpRect)
        return call.returns(0, "0");
    int height = gdi().draw_text(object_of(hDC), text, to_rect(*lpRect), uFormat);
    return call.returns(height, show_int(height));
}
