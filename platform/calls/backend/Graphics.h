// What each back end does for the drawing calls. Each returns what the call returns and,
// where it fails, sets the last error.
#pragma once

#include <windef.h>
#include <wingdi.h>
#include <winuser.h>

#include <optional>

namespace platform::backend {

HBITMAP load_bitmap(HINSTANCE instance, LPCWSTR name);
// False for anything but a bitmap.
bool describe_bitmap(HGDIOBJ object, BITMAP& info);
HDC create_compatible_dc(HDC dc);
bool delete_dc(HDC dc);
// The object selected before.
std::optional<HGDIOBJ> select_object(HDC dc, HGDIOBJ object);
bool delete_object(HGDIOBJ object);
bool stretch_blt(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                 int source_y, int source_width, int source_height, DWORD rop);
COLORREF set_bk_color(HDC dc, COLORREF colour);   // the colour before, or CLR_INVALID
COLORREF set_text_color(HDC dc, COLORREF colour); // the same
bool ext_text_out(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                  const int* dx);
// Moves the rectangle's edges inwards past the edge drawn, for BF_ADJUST.
bool draw_edge(HDC dc, RECT* rect, UINT edge, UINT flags);
bool draw_focus_rect(HDC dc, const RECT* rect);
// The height of the text drawn.
int draw_text(HDC dc, LPCWSTR text, int count, RECT& rect, UINT format);

} // namespace platform::backend
