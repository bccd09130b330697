// Drawing with the real API.
#include "backend/Graphics.h"
#include "Win32Context.h"

#include "native/Drawing.h"

#include <winbase.h>

namespace platform::backend {

namespace {

win32native::Rect native_rect(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

RECT rect_of(const win32native::Rect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

HBITMAP load_bitmap(HINSTANCE instance, LPCWSTR name) {
    return static_cast<HBITMAP>(win32native::load_bitmap(instance, name));
}

// Fills only the size and format fields, so any other field of info keeps the caller's value. When
// the native call fails, info is not touched at all.
bool describe_bitmap(HGDIOBJ object, BITMAP& info) {
    win32native::BitmapInfo described{};
    if (!win32native::get_bitmap(object, &described))
        return false;
    info.bmWidth = described.width;
    info.bmHeight = described.height;
    info.bmWidthBytes = described.width_bytes;
    info.bmPlanes = described.planes;
    info.bmBitsPixel = described.bits_per_pixel;
    return true;
}

HDC create_compatible_dc(HDC dc) {
    return static_cast<HDC>(win32native::create_compatible_dc(dc));
}

bool delete_dc(HDC dc) {
    return win32native::delete_dc(dc);
}

// A null previous object is how the native call reports that nothing was selected; it becomes an
// empty optional, so a caller that gets a value can select it back later.
std::optional<HGDIOBJ> select_object(HDC dc, HGDIOBJ object) {
    HGDIOBJ previous = win32native::select_object(dc, object);
    if (!previous)
        return std::nullopt;
    return previous;
}

bool delete_object(HGDIOBJ object) {
    return win32native::delete_object(object);
}

bool stretch_blt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                 int source_y, int source_width, int source_height, DWORD rop) {
    return win32native::stretch_blt(destination, x, y, width, height, source, source_x, source_y,
                                    source_width, source_height, rop);
}

COLORREF set_bk_color(HDC dc, COLORREF colour) {
    return win32native::set_bk_color(dc, colour);
}

COLORREF set_text_color(HDC dc, COLORREF colour) {
    return win32native::set_text_color(dc, colour);
}

bool ext_text_out(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                  const int* dx) {
    // The structure is filled only for a given rectangle; without one the native call gets null,
    // which is different from an empty rectangle at the origin.
    win32native::Rect given{};
    if (rect)
        given = native_rect(*rect);
    return win32native::ext_text_out(dc, x, y, options, rect ? &given : nullptr, text, count, dx);
}

// The rectangle goes both ways: it is copied to the native form, drawn, and copied back only on
// success, since Windows can shrink it to the area inside the edge. A failed call leaves the
// caller's rectangle as it was.
bool draw_edge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    if (!rect)
        return fails_with(ERROR_INVALID_PARAMETER);
    win32native::Rect edges = native_rect(*rect);
    if (!win32native::draw_edge(dc, &edges, edge, flags))
        return false;
    *rect = rect_of(edges);
    return true;
}

bool draw_focus_rect(HDC dc, const RECT* rect) {
    if (!rect)
        return fails_with(ERROR_INVALID_PARAMETER);
    // The native call takes the rectangle itself and not a pointer, so null has to be refused
    // before the conversion reads it.
    return win32native::draw_focus_rect(dc, native_rect(*rect));
}

// Null text gives 0 without a native call and leaves rect alone.
int draw_text(HDC dc, LPCWSTR text, int count, RECT& rect, UINT format) {
    if (!text)
        return 0;
    win32native::Rect edges = native_rect(rect);
    int height = win32native::draw_text(dc, text, count, &edges, format);
    // With DT_CALCRECT Windows draws nothing and writes the measured rectangle instead, so the
    // edges are copied back whatever height was returned.
    rect = rect_of(edges);
    return height;
}

} // namespace platform::backend
