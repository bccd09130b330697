#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace device {

enum class GraphicsKind { Icon };

class GraphicsObject {
public:
    virtual ~GraphicsObject() = default;
    virtual GraphicsKind kind() const = 0;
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
    explicit Icon(std::vector<IconImage> images) : m_images(std::move(images)) {}
    GraphicsKind kind() const override { return GraphicsKind::Icon; }
    const std::vector<IconImage>& images() const { return m_images; }
    // The image closest to the wanted size, preferring larger ones.
    const IconImage& best_for(int size) const;

private:
    std::vector<IconImage> m_images;
};

// Graphics handles, kept apart from kernel handles as on the target.
class GraphicsObjectTable {
public:
    std::uint32_t add(std::unique_ptr<GraphicsObject> object);
    GraphicsObject* get(std::uint32_t handle) const;

private:
    std::map<std::uint32_t, std::unique_ptr<GraphicsObject>> m_objects;
    std::uint32_t m_next = 0x21050010;
};

} // namespace device
