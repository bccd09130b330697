// The drawing calls of the real API, in neutral types.
#pragma once

#include <cstdint>

namespace win32native {

// Right and bottom lie just outside the area, as in GDI: left 10 and right 30 make it 20 wide.
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// Rows are padded, so width_bytes can exceed the pixels' own bytes: 5 pixels of 24 bits need 15
// bytes but take 16. Step from row to row by width_bytes.
struct BitmapInfo {
    std::int32_t width;
    std::int32_t height;
    std::int32_t width_bytes;
    std::uint16_t planes;
    std::uint16_t bits_per_pixel;
};

void* load_bitmap(void* instance, const char16_t* name);
// The description of a bitmap; false for anything else.
bool get_bitmap(void* object, BitmapInfo* info);
void* create_compatible_dc(void* dc);
bool delete_dc(void* dc);
// Gives the object selected before, which the caller needs to restore the device context.
void* select_object(void* dc, void* object);
bool delete_object(void* object);
bool stretch_blt(void* destination, int x, int y, int width, int height, void* source, int source_x,
                 int source_y, int source_width, int source_height, std::uint32_t rop);
std::uint32_t set_bk_color(void* dc, std::uint32_t colour);
std::uint32_t set_text_color(void* dc, std::uint32_t colour);
bool ext_text_out(void* dc, int x, int y, std::uint32_t options, const Rect* rect,
                  const char16_t* text, std::uint32_t count, const int* dx);
bool draw_edge(void* dc, Rect* rect, std::uint32_t edge, std::uint32_t flags);
bool draw_focus_rect(void* dc, const Rect& rect);
// The text's height, or 0 on failure.
int draw_text(void* dc, const char16_t* text, int count, Rect* rect, std::uint32_t format);

} // namespace win32native
