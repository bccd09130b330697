/*
 * Copies a device bitmap pixel by pixel, row by row, into a picture of equal size, taking red,
 * green and blue only.
 */
#include "ScreenPicture.h"

namespace emulator {

files::Picture picture_of(const device::Bitmap& bitmap) {
    files::Picture picture(bitmap.width(), bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        const device::Color* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x)
            picture.set(x, y, {row[x].r, row[x].g, row[x].b});
    }
    return picture;
}

} // namespace emulator
