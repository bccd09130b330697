#include "BmpFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace testing_support {

std::string bmp_file(int width, int height,
                     const std::function<device::Color(int x, int y)>& paint) {
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string data;
    auto u16 = [&](std::uint32_t v) {
        data += static_cast<char>(v & 255);
        data += static_cast<char>((v >> 8) & 255);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto pixel_bytes = static_cast<std::uint32_t>(stride * height);
    data += "BM";
    u32(54 + pixel_bytes);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(width));
    u32(static_cast<std::uint32_t>(height));
    u16(1);
    u16(24);
    u32(0);
    u32(pixel_bytes);
    u32(0), u32(0), u32(0), u32(0);
    for (int row = height - 1; row >= 0; --row) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            device::Color c = paint(x, row);
            line += static_cast<char>(c.b);
            line += static_cast<char>(c.g);
            line += static_cast<char>(c.r);
        }
        line.resize(static_cast<std::size_t>(stride), '\0');
        data += line;
    }
    return data;
}

std::string write_temporary_file(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    EXPECT_TRUE(file.good()) << path;
    return path;
}

} // namespace testing_support
