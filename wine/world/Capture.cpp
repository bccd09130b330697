/*
 * Writes a screen rectangle, or a black one of the same size, as an uncompressed 24-bpp BMP. Both
 * functions refuse an empty rectangle, take the header from picture_info and end in write_bmp, so
 * the two kinds of file differ only in their pixels. Failures return false with a message in
 * `error`.
 */
#include "Capture.h"

#include <vector>

namespace world {

namespace {

bool write_bmp(const std::wstring& file, const BITMAPINFOHEADER& info, const void* bits, DWORD size,
               std::string* error) {
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42; // "BM"
    // The pixels follow the two headers directly: 14 + 40 = 54 bytes in, as a 24-bpp picture has
    // no colour table.
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + size;
    HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        *error = "cannot create the file (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    DWORD written = 0;
    bool ok = WriteFile(out, &header, sizeof header, &written, nullptr) &&
              WriteFile(out, &info, sizeof info, &written, nullptr) &&
              WriteFile(out, bits, size, &written, nullptr) && written == size;
    if (!ok)
        *error = "writing failed (error " + std::to_string(GetLastError()) + ")";
    CloseHandle(out);
    return ok;
}

BITMAPINFO picture_info(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as BMP files are read most widely
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Each BMP row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of colour and
    // (15 + 3) & ~3 = 16 in the file.
    DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    info.bmiHeader.biSizeImage = stride * static_cast<DWORD>(height);
    return info;
}

bool has_size(const RECT& rect, std::string* error) {
    if (rect.right - rect.left > 0 && rect.bottom - rect.top > 0)
        return true;
    *error = "the window is empty";
    return false;
}

} // namespace

bool capture_screen_rect(const RECT& rect, const std::wstring& file, std::string* error) {
    if (!has_size(rect, error))
        return false;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    BITMAPINFO info = picture_info(width, height);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (!dib || !bits) {
        *error = "CreateDIBSection failed";
    } else {
        HGDIOBJ old = SelectObject(memory, dib);
        ok = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        // GDI may batch the blit; the flush makes sure the pixels are in `bits` before write_bmp
        // reads them.
        GdiFlush();
        // The bitmap has to leave the DC before DeleteObject, which fails on a selected one.
        SelectObject(memory, old);
        if (!ok)
            *error = "BitBlt from the screen failed";
        else
            ok = write_bmp(file, info.bmiHeader, bits, info.bmiHeader.biSizeImage, error);
    }
    if (dib)
        DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

bool capture_dark_rect(const RECT& rect, const std::wstring& file, std::string* error) {
    if (!has_size(rect, error))
        return false;
    BITMAPINFO info = picture_info(rect.right - rect.left, rect.bottom - rect.top);
    // Zero in all three colour bytes is black, and biSizeImage covers the row padding as well.
    std::vector<unsigned char> black(info.bmiHeader.biSizeImage, 0);
    return write_bmp(file, info.bmiHeader, black.data(), info.bmiHeader.biSizeImage, error);
}

} // namespace world
