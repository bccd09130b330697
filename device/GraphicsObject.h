#pragma once

#include "Bitmap.h"
#include "RecentlyFound.h"
#include "StretchCache.h"
#include "Window.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace device {

enum class GraphicsKind { Icon, Font, Bitmap, Context };

class GraphicsObject {
public:
    virtual ~GraphicsObject() = default;
    // Kept, not asked of a virtual function: every drawing call checks the kind of each
    // object it looks up.
    GraphicsKind kind() const { return m_kind; }

protected:
    explicit GraphicsObject(GraphicsKind kind) : m_kind(kind) {}

private:
    GraphicsKind m_kind;
};

// One image of an icon: a device-independent bitmap with its transparency mask.
struct IconImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::span<const std::uint8_t> dib;
};

class Icon final : public GraphicsObject {
public:
    explicit Icon(std::vector<IconImage> images)
        : GraphicsObject(GraphicsKind::Icon), m_images(std::move(images)) {}
    const std::vector<IconImage>& images() const { return m_images; }

private:
    std::vector<IconImage> m_images;
};

// A logical font: the face a program asked for, at a height in pixels.
class Font final : public GraphicsObject {
public:
    Font(std::u16string face_name, int pixel_height)
        : GraphicsObject(GraphicsKind::Font), m_face_name(std::move(face_name)),
          m_pixel_height(pixel_height) {}
    const std::u16string& face_name() const { return m_face_name; }
    int pixel_height() const { return m_pixel_height; }

private:
    std::u16string m_face_name;
    int m_pixel_height;
};

// A bitmap object: its pixels, the depth of the picture it was made from, and the
// stretched copies made of it.
class BitmapObject final : public GraphicsObject {
public:
    BitmapObject(Bitmap pixels, int bits_per_pixel)
        : GraphicsObject(GraphicsKind::Bitmap), m_pixels(std::move(pixels)),
          m_bits_per_pixel(bits_per_pixel) {}
    const Bitmap& pixels() const { return m_pixels; }
    // Drawing into a memory context changes them.
    Bitmap& pixels() { return m_pixels; }
    int bits_per_pixel() const { return m_bits_per_pixel; }
    // The pixels stretched to a size as StretchCache keeps them; nothing when too large.
    const StretchedPicture* stretched(Rect source_rect, Size size) {
        return m_stretched.picture(m_pixels, source_rect, size);
    }
    int selected_into = 0; // how many device contexts hold it

private:
    Bitmap m_pixels;
    int m_bits_per_pixel;
    StretchCache m_stretched;
};

// A device context: where drawing goes (a window, or the bitmap selected into a memory
// context) and the drawing state.
class DeviceContext final : public GraphicsObject {
public:
    DeviceContext() : GraphicsObject(GraphicsKind::Context) {}

    WindowHandle window = 0;   // a window's context: its client area,
    bool whole_window = false; // or the whole window, frame included
    std::uint32_t bitmap = 0;  // a memory context's selected bitmap
    std::uint32_t font = 0;
    Color background{255, 255, 255};
    Color text{0, 0, 0};
    bool opaque = true;
};

// Graphics handles, kept apart from kernel handles as on the target.
class GraphicsObjectTable {
public:
    std::uint32_t add(std::unique_ptr<GraphicsObject> object);
    GraphicsObject* get(std::uint32_t handle) const;
    template <typename T> T* get_as(std::uint32_t handle, GraphicsKind kind) const {
        GraphicsObject* object = get(handle);
        return object && object->kind() == kind ? static_cast<T*>(object) : nullptr;
    }
    bool remove(std::uint32_t handle) { return take(handle) != nullptr; }
    // The object, out of the table; null when the handle is not in it.
    std::unique_ptr<GraphicsObject> take(std::uint32_t handle);
    std::size_t live_count() const { return m_objects.size(); }
    std::size_t live_count(GraphicsKind kind) const;

private:
    using Objects = std::unordered_map<std::uint32_t, std::unique_ptr<GraphicsObject>>;
    // The table's nodes of objects taken out, for the next objects added: a repaint makes
    // and deletes a device context for every window and picture it draws.
    static constexpr std::size_t kSpareNodes = 16;

    Objects m_objects;
    std::vector<Objects::node_type> m_spare_nodes;
    // The objects found last: a drawing call looks up its context and then the context's
    // bitmap or font, and a repaint makes the same calls again and again. A handle is not
    // given out again, so a kept object stays good until its handle is removed.
    mutable RecentlyFound<GraphicsObject, 16> m_recent;
    std::uint32_t m_next = 0x21050010;
};

} // namespace device
