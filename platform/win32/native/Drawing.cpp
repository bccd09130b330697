/*
 * Forwards bitmap, device context, text and edge drawing to GDI and USER, with handles as void*
 * and rectangles as Rect. Nothing is kept between calls: rectangles are copied into a local RECT
 * and, where the system may change them, copied back. Ownership stays with the caller, who must
 * select an object out of its device context before deleting it.
 */
#include "Drawing.h"

#include <windows.h>

namespace win32native {

namespace {

HDC dc_of(void* dc) {
    return static_cast<HDC>(dc);
}

RECT to_native(const Rect& rect) {
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

Rect from_native(const RECT& rect) {
    return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

void* load_bitmap(void* instance, const char16_t* name) {
    return LoadBitmapW(static_cast<HINSTANCE>(instance), reinterpret_cast<LPCWSTR>(name));
}

bool get_bitmap(void* object, BitmapInfo* info) {
    // GetObjectW also describes pens, brushes and fonts, each in its own structure, so the type is
    // checked before a BITMAP is asked for.
    if (GetObjectType(object) != OBJ_BITMAP)
        return false;
    BITMAP bitmap{};
    // The result is the number of bytes stored; anything but a whole BITMAP counts as failure, and
    // info is left untouched.
    if (GetObjectW(object, sizeof bitmap, &bitmap) != sizeof bitmap)
        return false;
    info->width = bitmap.bmWidth;
    info->height = bitmap.bmHeight;
    info->width_bytes = bitmap.bmWidthBytes;
    info->planes = bitmap.bmPlanes;
    info->bits_per_pixel = bitmap.bmBitsPixel;
    return true;
}

void* create_compatible_dc(void* dc) {
    return CreateCompatibleDC(dc_of(dc));
}

bool delete_dc(void* dc) {
    return DeleteDC(dc_of(dc));
}

void* select_object(void* dc, void* object) {
    return SelectObject(dc_of(dc), object);
}

bool delete_object(void* object) {
    return DeleteObject(object);
}

bool stretch_blt(void* destination, int x, int y, int width, int height, void* source, int source_x,
                 int source_y, int source_width, int source_height, std::uint32_t rop) {
    return StretchBlt(dc_of(destination), x, y, width, height, dc_of(source), source_x, source_y,
                      source_width, source_height, rop);
}

std::uint32_t set_bk_color(void* dc, std::uint32_t colour) {
    return SetBkColor(dc_of(dc), colour);
}

std::uint32_t set_text_color(void* dc, std::uint32_t colour) {
    return SetTextColor(dc_of(dc), colour);
}

bool ext_text_out(void* dc, int x, int y, std::uint32_t options, const Rect* rect,
                  const char16_t* text, std::uint32_t count, const int* dx) {
    // A null rect means no clipping or filling rectangle and must reach the system as null, not as
    // an empty one.
    RECT native{};
    if (rect)
        native = to_native(*rect);
    return ExtTextOutW(dc_of(dc), x, y, options, rect ? &native : nullptr,
                       reinterpret_cast<LPCWSTR>(text), count, dx);
}

// With BF_ADJUST in flags the system shrinks the rectangle to the area inside the edge, so it is
// copied back, but only on success.
bool draw_edge(void* dc, Rect* rect, std::uint32_t edge, std::uint32_t flags) {
    RECT native = to_native(*rect);
    if (!DrawEdge(dc_of(dc), &native, edge, flags))
        return false;
    *rect = from_native(native);
    return true;
}

bool draw_focus_rect(void* dc, const Rect& rect) {
    RECT native = to_native(rect);
    return DrawFocusRect(dc_of(dc), &native);
}

// With DT_CALCRECT in format nothing is drawn and the rectangle is resized to fit the text; the
// copy back is how the caller gets that size.
int draw_text(void* dc, const char16_t* text, int count, Rect* rect, std::uint32_t format) {
    RECT native = to_native(*rect);
    int height = DrawTextW(dc_of(dc), reinterpret_cast<LPCWSTR>(text), count, &native, format);
    *rect = from_native(native);
    return height;
}

} // namespace win32native
