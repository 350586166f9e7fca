/*
 * Takes the pixels a window shows on the screen and saves them as a PNG without an image library.
 * SaveScreenshot repaints the window, copies its rectangle through a GDI bitmap and hands packed
 * RGB rows to EncodePng, which wraps them in a zlib stream and writes the chunks through PutChunk.
 * SaveScreenshot does not ask CanTakeScreenshots itself, so that is left to the caller.
 */
#include "screenshot.h"

#include <vector>

#include "test_board.h"

namespace probe_test {

static unsigned long Crc32(const unsigned char *data, size_t size, unsigned long crc = 0)
{
    crc = ~crc & 0xFFFFFFFFul;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set, so the polynomial is mixed in, and
        // zero otherwise, leaving a plain shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320ul & (0 - (crc & 1)));
    }
    return ~crc & 0xFFFFFFFFul;
}

static void PutBig32(std::string &out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += (char)((value >> shift) & 0xFF);
}

static void PutChunk(std::string &out, const char *type, const std::string &data)
{
    // The length counts the data alone, while the checksum also covers the four type bytes.
    PutBig32(out, (unsigned long)data.size());
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBig32(out, Crc32((const unsigned char *)body.data(), body.size()));
}

std::string EncodePng(int width, int height, const unsigned char *rgb)
{
    std::string raw;
    size_t rowBytes = (size_t)width * 3;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        raw.append((const char *)rgb + y * rowBytes, rowBytes);
    }
    // zlib stream of stored blocks: no compression needed for test pictures.
    std::string zlib = "\x78\x01";
    // Adler-32 of the uncompressed bytes, filter bytes included: for the single byte 0 both sums
    // end as 1, giving 0x00010001.
    unsigned long a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes, so 70000 bytes become blocks of 65535 and 4465.
    // The pos == 0 test gives empty input the one final block a stream needs.
    for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
        size_t size = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        bool last = pos + size >= raw.size();
        zlib += (char)(last ? 1 : 0);
        // Length, then its complement, low byte first: size 7 gives 07 00 F8 FF.
        zlib += (char)(size & 0xFF);
        zlib += (char)(size >> 8);
        zlib += (char)(~size & 0xFF);
        zlib += (char)((~size >> 8) & 0xFF);
        zlib.append(raw, pos, size);
        if (last)
            break;
    }
    PutBig32(zlib, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBig32(header, (unsigned long)width);
    PutBig32(header, (unsigned long)height);
    // The explicit 5 keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");
    return png;
}

bool CanTakeScreenshots()
{
    char driver[32] = {};
    DWORD size = sizeof driver;
    HKEY key;
    bool nullDriver = false;
    // A missing key or value leaves nullDriver false, so the screen width alone decides.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", 0, KEY_READ, &key) == 0) {
        if (RegQueryValueExA(key, "Graphics", nullptr, nullptr, (BYTE *)driver, &size) == 0)
            nullDriver = lstrcmpiA(driver, "null") == 0;
        RegCloseKey(key);
    }
    return !nullDriver && GetSystemMetrics(SM_CXSCREEN) > 0;
}

std::string SaveScreenshot(HWND window, const std::string &name)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Sleep(300);  // let the X server finish drawing
    RECT rect;
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return "";

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // At 32 bits a pixel the rows have no padding, so the copy loop can index the picture as one
    // run.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GDI may batch the BitBlt; the bits must be complete before they are read directly.
    GdiFlush();

    std::vector<unsigned char> rgb((size_t)width * height * 3);
    const unsigned char *bgra = (const unsigned char *)bits;
    for (size_t i = 0; i < (size_t)width * height; ++i) {
        rgb[i * 3] = bgra[i * 4 + 2];
        rgb[i * 3 + 1] = bgra[i * 4 + 1];
        rgb[i * 3 + 2] = bgra[i * 4];
    }
    // The bitmap must leave the DC before it is deleted, and its bits go with it, hence the copy
    // into rgb first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    std::string path = ScreenshotDir() + "\\" + name + ".png";
    WriteFileBytes(path, EncodePng(width, height, rgb.data()));
    return path;
}

}  // namespace probe_test
