/*
 * Refuses a path step by step, from its kind and size to its first bytes, and only then tries the
 * device's decoder on what follows the file header. Each refusal fills the caller's error text, so
 * that pointer must not be null.
 */
#include "BitmapFile.h"

#include "device/Dib.h"

#include <fstream>
#include <iterator>

namespace emulator {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// A picture the decoder takes is at most 4096 x 4096 pixels of 24 bits, 48 MiB.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

} // namespace

std::optional<std::vector<std::uint8_t>> read_bitmap_file(const std::filesystem::path& path,
                                                          std::string* error) {
    std::error_code failed;
    std::filesystem::file_status status = std::filesystem::status(path, failed);
    // A failed status query also counts as not existing, so an unreachable folder on the way gives
    // the same message as a missing file.
    if (!std::filesystem::exists(status)) {
        *error = "cannot open the file";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        *error = "is a folder, not a .bmp file";
        return std::nullopt;
    }
    // A device or a pipe could be endless, or block the reading.
    std::uintmax_t size = std::filesystem::file_size(path, failed);
    if (!std::filesystem::is_regular_file(status) || failed) {
        *error = "is not a regular file";
        return std::nullopt;
    }
    // Tested before the reading, so that an oversized file is never loaded into memory.
    if (size > kMaxFileSize) {
        *error = "is larger than 64 MiB, more than any bitmap the device loads";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses round the first iterator are needed; without them this would declare a
    // function.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (!file && !file.eof()) {
        *error = "cannot read the file";
        return std::nullopt;
    }
    // The length is tested first because the two byte reads and the cut behind the header rely on
    // it.
    if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        *error = "is not a .bmp file: it does not begin with a bitmap file header (\"BM\")";
        return std::nullopt;
    }
    std::vector<std::uint8_t> dib(bytes.begin() + kFileHeaderSize, bytes.end());
    // The decoded picture is dropped; decoding serves only as the test, and the caller gets the
    // undecoded bytes.
    if (!device::decode_dib(dib)) {
        *error = "holds no bitmap the device loads: that takes a 40-byte BITMAPINFOHEADER, "
                 "1, 4, 8 or 24 bits per pixel without compression, at most 4096 pixels a "
                 "side, and all of its rows";
        return std::nullopt;
    }
    return dib;
}

} // namespace emulator
