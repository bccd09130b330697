/*
 * Makes picture files for tests: a paint function is called once for each pixel, row by row from
 * the top, and the encoded bytes can then be written to disk.
 */
#include "BmpFile.h"

#include "files/Picture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace testing_support {

std::string bmp_file(int width, int height,
                     const std::function<device::Color(int x, int y)>& paint) {
    files::Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            device::Color c = paint(x, y);
            picture.set(x, y, {c.r, c.g, c.b});
        }
    }
    return files::bmp_bytes(picture);
}

std::string write_temporary_file(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    // Binary mode keeps Windows from turning each 0x0A byte into two.
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    EXPECT_TRUE(file.good()) << path;
    return path;
}

} // namespace testing_support
