#pragma once

#include "Dib.h"
#include "GraphicsObject.h"
#include "Painter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace device {

class WindowManager;

namespace EdgeFlags {
inline constexpr std::uint32_t RaisedOuter = 0x0001;
inline constexpr std::uint32_t SunkenOuter = 0x0002;
inline constexpr std::uint32_t RaisedInner = 0x0004;
inline constexpr std::uint32_t SunkenInner = 0x0008;
inline constexpr std::uint32_t Left = 0x0001;
inline constexpr std::uint32_t Top = 0x0002;
inline constexpr std::uint32_t Right = 0x0004;
inline constexpr std::uint32_t Bottom = 0x0008;
inline constexpr std::uint32_t Adjust = 0x2000;
} // namespace EdgeFlags

namespace TextFormat {
inline constexpr std::uint32_t Center = 0x0001;
inline constexpr std::uint32_t Right = 0x0002;
inline constexpr std::uint32_t VCenter = 0x0004;
inline constexpr std::uint32_t Bottom = 0x0008;
inline constexpr std::uint32_t SingleLine = 0x0020;
inline constexpr std::uint32_t NoClip = 0x0100;
} // namespace TextFormat

// The drawing services: device contexts over windows and bitmaps, the objects selected
// into them, and the drawing operations, in pixels of the context.
class Gdi {
public:
    static constexpr int kSystemFontHeight = 16;

    Gdi(const WindowManager& windows, GraphicsObjectTable& objects);

    // The typeface every font draws with; without one, text is not drawn.
    void set_face(const FontFace* face) { m_face = face; }
    const FontFace* face() const { return m_face; }

    // A context over the window's client area, or over the whole window with its frame.
    std::uint32_t create_window_dc(WindowHandle window, bool whole_window = false);
    // A memory context with the one-pixel stock bitmap selected; `like` may be 0.
    std::uint32_t create_memory_dc(std::uint32_t like);
    bool delete_dc(std::uint32_t dc);
    // Bitmaps and fonts; false for a stock object or a bitmap still selected.
    bool delete_object(std::uint32_t object);
    // The object that was selected before, or nothing when the pair does not go together.
    std::optional<std::uint32_t> select(std::uint32_t dc, std::uint32_t object);
    std::uint32_t create_bitmap(DecodedDib dib);

    DeviceContext* context(std::uint32_t dc) const;
    BitmapObject* bitmap(std::uint32_t handle) const;

    bool fill(std::uint32_t dc, Rect rect, Color color);
    bool text_out(std::uint32_t dc, Point top_left, std::optional<Rect> opaque_rect,
                  std::u16string_view text);
    bool draw_edge(std::uint32_t dc, Rect rect, std::uint32_t edge, std::uint32_t sides);
    bool draw_focus_rect(std::uint32_t dc, Rect rect);
    bool stretch_copy(std::uint32_t dc, Rect destination, std::uint32_t source_dc, Rect source);
    // The height of the text drawn, or with DT_VCENTER or DT_BOTTOM on one line the offset
    // from the rectangle's top to the bottom of the text; 0 when nothing could be drawn.
    int draw_text(std::uint32_t dc, std::u16string_view text, Rect rect, std::uint32_t format);

    std::optional<Painter> painter(const DeviceContext& context) const;

    // The objects of that kind the system has made and not deleted: the stock objects,
    // which nobody deletes, are not among them.
    std::size_t live_objects(GraphicsKind kind) const;

private:
    std::optional<Painter> painter_of(const DeviceContext* context) const;
    // Where a window's contexts draw on its top-level window's surface, and the window
    // layout that was worked out for; no surface where they cannot draw.
    struct KeptPlace {
        WindowHandle window = 0;
        bool whole_window = false;
        std::uint64_t layout = 0;
        Bitmap* surface = nullptr;
        Point origin;
        Rect clip;
    };
    // Worked out from the window tree as it is now.
    KeptPlace place_of(const DeviceContext& context) const;
    // Window handles go up in steps of 0x20: the windows made one after another, each with
    // its client area and its whole window, take places side by side.
    static constexpr std::size_t kKeptPlaces = 64;
    static std::size_t place_index(WindowHandle window, bool whole_window) {
        return ((window >> 5) * 2 + (whole_window ? 1 : 0)) % kKeptPlaces;
    }
    int font_height(const DeviceContext& context) const;
    // The font a context has before another is selected into it.
    std::uint32_t system_font();
    // A context as a new one is, made again from one deleted where there is one.
    std::unique_ptr<DeviceContext> new_context();

    const WindowManager& m_windows;
    GraphicsObjectTable& m_objects;
    const FontFace* m_face = nullptr;
    std::uint32_t m_stock_bitmap = 0;
    std::uint32_t m_system_font = 0;
    // Contexts deleted, for the next ones made: a repaint makes and deletes several.
    static constexpr std::size_t kSpareContexts = 8;
    std::vector<std::unique_ptr<DeviceContext>> m_spare_contexts;
    // Every drawing call on a window's context needs where it draws, and a repaint makes new
    // contexts over the same windows while the layout stays as it was.
    mutable std::array<KeptPlace, kKeptPlaces> m_places{};
};

} // namespace device
