// The drawing calls.
#include "backend/Graphics.h"
#include "Face.h"

#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>

#include <cstring>

using namespace platform;

namespace {

Value dc_value(HDC hdc) {
    return object_value(hdc, trace::HandleKind::DeviceContext);
}

// Gives the failure value its name in the trace instead of showing it as a colour. SetBkColor and
// SetTextColor share this, as both return the previous colour or CLR_INVALID.
Value colour_result(COLORREF previous) {
    if (previous == CLR_INVALID)
        return Value::symbol("CLR_INVALID", CLR_INVALID);
    return colour_value(previous);
}

} // namespace

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    TracedCall call{"LoadBitmapW",
                    {{"hInstance", object_value(hInstance, trace::HandleKind::Module)},
                     {"lpBitmapName", resource_value(lpBitmapName)}}};
    // The fault is matched by the low word of the name, which is where MAKEINTRESOURCE puts a
    // numeric resource id. It is asked before the back end, so an injected failure loads no bitmap
    // that somebody would have to delete.
    if (call_fails("LoadBitmapW", LOWORD(lpBitmapName)))
        return call.fails<HBITMAP>(nullptr, object_value(nullptr, trace::HandleKind::Bitmap),
                                   ERROR_NOT_ENOUGH_MEMORY);
    HBITMAP bitmap = backend::load_bitmap(hInstance, lpBitmapName);
    // The handle type is spelled out because the compiler would otherwise deduce the type of
    // nullptr itself for the returned value.
    if (!bitmap)
        return failed<HBITMAP>(call, nullptr, object_value(nullptr, trace::HandleKind::Bitmap));
    return call.returns(bitmap, object_value(bitmap, trace::HandleKind::Bitmap));
}

// Only bitmaps are described.
int GetObjectW(HGDIOBJ hgdiobj, int cbBuffer, LPVOID lpvObject) {
    // The object is traced as a general graphics object, since its kind is not known until the
    // back end has tried to describe it.
    TracedCall call{"GetObjectW",
                    {{"hgdiobj", object_value(hgdiobj, trace::HandleKind::GraphicsObject)},
                     {"cbBuffer", int_value(cbBuffer)},
                     {"lpvObject", pointer_value(lpvObject)}}};
    // Zeroed first, so a field the back end does not fill in reaches the caller as 0.
    BITMAP info{};
    bool is_bitmap = backend::describe_bitmap(hgdiobj, info);
    // Three cases fail with 0. An object that is not a bitmap gives ERROR_INVALID_HANDLE, whatever
    // the buffer; a bitmap with a short or null buffer gives ERROR_INSUFFICIENT_BUFFER. A null
    // buffer is therefore no way to ask for the size needed.
    if (!is_bitmap || cbBuffer < static_cast<int>(sizeof(BITMAP)) || !lpvObject)
        return call.fails(0, int_value(0),
                          is_bitmap ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_HANDLE);
    // Exactly one BITMAP is written even when the buffer is larger: with cbBuffer 100 the bytes
    // behind the structure stay as they were, and the result is the structure's size, not 100.
    std::memcpy(lpvObject, &info, sizeof info);
    // The trace shows three fields only, while the caller receives the whole structure.
    call.gives("lpvObject",
               Value::structure("BITMAP", {{"bmWidth", int_value(info.bmWidth)},
                                           {"bmHeight", int_value(info.bmHeight)},
                                           {"bmBitsPixel", number_value(info.bmBitsPixel)}}));
    return call.returns(static_cast<int>(sizeof info), int_value(sizeof info));
}

HDC CreateCompatibleDC(HDC hdc) {
    TracedCall call{"CreateCompatibleDC", {{"hdc", dc_value(hdc)}}};
    // This call has no id to tell its uses apart, so a fault is asked for with argument 0.
    if (call_fails("CreateCompatibleDC", 0))
        return call.fails<HDC>(nullptr, dc_value(nullptr), ERROR_NOT_ENOUGH_MEMORY);
    HDC created = backend::create_compatible_dc(hdc);
    if (!created)
        return failed<HDC>(call, nullptr, dc_value(nullptr));
    return call.returns(created, dc_value(created));
}

BOOL DeleteDC(HDC hdc) {
    TracedCall call{"DeleteDC", {{"hdc", dc_value(hdc)}}};
    if (!backend::delete_dc(hdc))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj) {
    TracedCall call{"SelectObject",
                    {{"hdc", dc_value(hdc)},
                     {"hgdiobj", object_value(hgdiobj, trace::HandleKind::GraphicsObject)}}};
    // An empty optional means failure, so a null handle inside a filled one still counts as a
    // successful selection. Callers keep the returned object to select it back before they delete
    // their own.
    std::optional<HGDIOBJ> previous = backend::select_object(hdc, hgdiobj);
    if (!previous)
        return failed<HGDIOBJ>(call, nullptr,
                               object_value(nullptr, trace::HandleKind::GraphicsObject));
    return call.returns(*previous, object_value(*previous, trace::HandleKind::GraphicsObject));
}

BOOL DeleteObject(HGDIOBJ hObject) {
    TracedCall call{"DeleteObject",
                    {{"hObject", object_value(hObject, trace::HandleKind::GraphicsObject)}}};
    // Whether the object may be deleted is decided by the back end; its refusal comes back as
    // FALSE with the last error it set.
    if (!backend::delete_object(hObject))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest,
                HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc,
                DWORD dwRop) {
    // Only a plain SRCCOPY is shown by name; another raster operation appears as its hexadecimal
    // value.
    TracedCall call{
        "StretchBlt",
        {{"hdcDest", dc_value(hdcDest)},
         {"nXOriginDest", int_value(nXOriginDest)},
         {"nYOriginDest", int_value(nYOriginDest)},
         {"nWidthDest", int_value(nWidthDest)},
         {"nHeightDest", int_value(nHeightDest)},
         {"hdcSrc", dc_value(hdcSrc)},
         {"nXOriginSrc", int_value(nXOriginSrc)},
         {"nYOriginSrc", int_value(nYOriginSrc)},
         {"nWidthSrc", int_value(nWidthSrc)},
         {"nHeightSrc", int_value(nHeightSrc)},
         {"dwRop", dwRop == SRCCOPY ? Value::symbol("SRCCOPY", SRCCOPY) : hex_value(dwRop)}}};
    if (!backend::stretch_blt(hdcDest, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest, hdcSrc,
                              nXOriginSrc, nYOriginSrc, nWidthSrc, nHeightSrc, dwRop))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

COLORREF SetBkColor(HDC hdc, COLORREF crColor) {
    TracedCall call{"SetBkColor", {{"hdc", dc_value(hdc)}, {"crColor", colour_value(crColor)}}};
    // The previous colour is returned so that the caller can restore it. CLR_INVALID passes
    // through the same return and is not recorded as a failed call.
    COLORREF previous = backend::set_bk_color(hdc, crColor);
    return call.returns(previous, colour_result(previous));
}

COLORREF SetTextColor(HDC hdc, COLORREF crColor) {
    TracedCall call{"SetTextColor", {{"hdc", dc_value(hdc)}, {"crColor", colour_value(crColor)}}};
    COLORREF previous = backend::set_text_color(hdc, crColor);
    return call.returns(previous, colour_result(previous));
}

BOOL ExtTextOutW(HDC hdc, int X, int Y, UINT fuOptions, const RECT* lprc, LPCWSTR lpString,
                 UINT cbCount, const int* lpDx) {
    // A null string is recorded as a null pointer, to keep it apart from an empty text, and
    // cbCount limits how much of a real one is read, so no terminator is needed. With ETO_OPAQUE
    // among the options the symbol carries the full value: ETO_OPAQUE with ETO_CLIPPED, 2 and 4,
    // is shown under the first name with value 6.
    TracedCall call{
        "ExtTextOutW",
        {{"hdc", dc_value(hdc)},
         {"X", int_value(X)},
         {"Y", int_value(Y)},
         {"fuOptions",
          (fuOptions & ETO_OPAQUE) ? Value::symbol("ETO_OPAQUE", fuOptions) : hex_value(fuOptions)},
         {"lprc", rect_value(lprc)},
         {"lpString", lpString ? string_value(lpString, cbCount) : pointer_value(nullptr)},
         {"cbCount", number_value(cbCount)},
         {"lpDx", pointer_value(lpDx)}}};
    if (!backend::ext_text_out(hdc, X, Y, fuOptions, lprc, lpString, cbCount, lpDx))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    TracedCall call{"DrawEdge",
                    {{"hdc", dc_value(hdc)},
                     {"qrc", rect_value(qrc)},
                     {"edge", hex_value(edge)},
                     {"grfFlags", hex_value(grfFlags)}}};
    if (!backend::draw_edge(hdc, qrc, edge, grfFlags))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
    TracedCall call{"DrawFocusRect", {{"hDC", dc_value(hDC)}, {"lprc", rect_value(lprc)}}};
    if (!backend::draw_focus_rect(hDC, lprc))
        return failed(call);
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

// Done here without the back end, as it touches no device context. A null pointer on either side
// returns FALSE and leaves the last error alone.
BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    TracedCall call{"CopyRect",
                    {{"lprcDst", pointer_value(lprcDst)}, {"lprcSrc", rect_value(lprcSrc)}}};
    if (!lprcDst || !lprcSrc)
        return call.returns<BOOL>(FALSE, bool_value(FALSE));
    *lprcDst = *lprcSrc;
    return call.returns<BOOL>(TRUE, bool_value(TRUE));
}

int DrawTextW(HDC hDC, LPCWSTR lpString, int nCount, LPRECT lpRect, UINT uFormat) {
    // This length serves the trace only; the back end gets nCount unchanged. A negative count
    // means the text ends at its terminator: "Lock" with -1 records 4 characters, with 2 it
    // records "Lo". A null string keeps length 0, whatever the count.
    std::size_t length = 0;
    if (lpString)
        length = nCount < 0 ? std::char_traits<char16_t>::length(lpString)
                            : static_cast<std::size_t>(nCount);
    TracedCall call{"DrawTextW",
                    {{"hDC", dc_value(hDC)},
                     {"lpString", string_value(lpString, length)},
                     {"nCount", int_value(nCount)},
                     {"lpRect", rect_value(lpRect)},
                     {"uFormat", hex_value(uFormat)}}};
    // The rectangle is dereferenced for the back end, so a null one ends the call here with height
    // 0, recorded as a normal return.
    if (!lpRect)
        return call.returns(0, int_value(0));
    int height = backend::draw_text(hDC, lpString, nCount, *lpRect, uFormat);
    return call.returns(height, int_value(height));
}
