#pragma once

// BMP files written byte by byte for the decoder tests, in the stored forms
// that Qt's own writer never makes: palettes of 1 and 4 bits, 16 bits,
// bit fields, run-length coding, the longer and the OS/2 headers.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QRgb>

namespace sorvane::test {

inline void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct BmpLayout {
    int infoSize = 40;  // 12 (OS/2 core), 40, 64, 108 or 124
    int bits = 24;
    std::uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: the rows stored top down
    std::vector<QRgb> palette;
    std::uint32_t coloursUsed = 0;  // as the header claims them; 0: all
    // Bit fields: after a header of 40 bytes, or in the longer headers.
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
    std::string pixels;  // as stored, rows or run-length codes
};

// The whole file: file header, info header, masks, palette, pixels.
inline std::string bmpFile(const BmpLayout& b) {
    std::string info;
    putLittleEndian(info, static_cast<std::uint32_t>(b.infoSize), 4);
    if (b.infoSize == 12) {
        putLittleEndian(info, static_cast<std::uint32_t>(b.width), 2);
        putLittleEndian(info, static_cast<std::uint32_t>(b.height), 2);
        putLittleEndian(info, 1, 2);
        putLittleEndian(info, static_cast<std::uint32_t>(b.bits), 2);
    } else {
        putLittleEndian(info, static_cast<std::uint32_t>(b.width), 4);
        putLittleEndian(info, static_cast<std::uint32_t>(b.height), 4);
        putLittleEndian(info, 1, 2);
        putLittleEndian(info, static_cast<std::uint32_t>(b.bits), 2);
        putLittleEndian(info, b.compression, 4);
        putLittleEndian(info, static_cast<std::uint32_t>(b.pixels.size()), 4);
        putLittleEndian(info, 2835, 4);
        putLittleEndian(info, 2835, 4);
        putLittleEndian(info, b.coloursUsed, 4);
        putLittleEndian(info, 0, 4);
        if (b.infoSize >= 108) {
            for (std::uint32_t mask : {b.red, b.green, b.blue, b.alpha}) putLittleEndian(info, mask, 4);
            putLittleEndian(info, 0x73524742, 4);  // 'sRGB'
        }
        info.resize(static_cast<std::size_t>(b.infoSize), '\0');
        if (b.infoSize == 40 && b.compression == 3)
            for (std::uint32_t mask : {b.red, b.green, b.blue}) putLittleEndian(info, mask, 4);
    }
    for (QRgb colour : b.palette) {
        info.push_back(static_cast<char>(qBlue(colour)));
        info.push_back(static_cast<char>(qGreen(colour)));
        info.push_back(static_cast<char>(qRed(colour)));
        if (b.infoSize != 12) info.push_back('\0');
    }
    const auto pixelsAt = static_cast<std::uint32_t>(14 + info.size());
    std::string file = "BM";
    putLittleEndian(file, static_cast<std::uint32_t>(pixelsAt + b.pixels.size()), 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, pixelsAt, 4);
    return file + info + b.pixels;
}

// Rows of palette indices of `bits` (1, 4 or 8) bits, bottom row first,
// each padded to four bytes.
inline std::string packedIndexRows(const std::vector<std::vector<int>>& rows, int bits) {
    std::string out;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::string packed((row->size() * static_cast<std::size_t>(bits) + 31) / 32 * 4, '\0');
        for (std::size_t x = 0; x < row->size(); ++x) {
            const std::size_t bit = x * static_cast<std::size_t>(bits);
            const int shift = 8 - bits - static_cast<int>(bit % 8);
            packed[bit / 8] =
                static_cast<char>(static_cast<unsigned char>(packed[bit / 8]) | ((*row)[x] << shift));
        }
        out += packed;
    }
    return out;
}

// Rows of `bits` (16, 24, 32) bits a pixel, words `word(colour)` as given,
// bottom row first, each padded to four bytes.
template <typename Word>
std::string packedWordRows(const QImage& image, int bits, Word word) {
    std::string out;
    for (int y = image.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) putLittleEndian(row, word(image.pixel(x, y)), bits / 8);
        row.resize((row.size() + 3) / 4 * 4, '\0');
        out += row;
    }
    return out;
}

// Run-length codes of rows of indices, bottom row first: runs of one
// index (or, for 4 bits, of two alternating) as encoded runs, the rest as
// absolute runs, an end of line after each row and the end of the bitmap.
inline std::string runLengthRows(const std::vector<std::vector<int>>& rows, int bits) {
    std::string out;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const std::vector<int>& r = *row;
        std::size_t x = 0;
        while (x < r.size()) {
            std::size_t run = 1;
            while (x + run < r.size() && run < 255 && r[x + run] == r[x]) ++run;
            if (run >= 3 || x + run == r.size()) {
                out.push_back(static_cast<char>(run));
                out.push_back(static_cast<char>(bits == 8 ? r[x] : (r[x] << 4 | r[x])));
                x += run;
                continue;
            }
            // An absolute run up to the next run of three.
            std::size_t length = 0;
            while (x + length < r.size() && length < 255) {
                const std::size_t at = x + length;
                if (at + 2 < r.size() && r[at] == r[at + 1] && r[at] == r[at + 2]) break;
                ++length;
            }
            if (length < 3) length = std::min<std::size_t>(3, r.size() - x);
            if (length < 3) {  // too short for an absolute run: encoded ones
                for (std::size_t i = 0; i < length; ++i) {
                    out.push_back('\x01');
                    out.push_back(static_cast<char>(bits == 8 ? r[x + i] : r[x + i] << 4));
                }
                x += length;
                continue;
            }
            out.push_back('\0');
            out.push_back(static_cast<char>(length));
            std::string data;
            for (std::size_t i = 0; i < length; ++i) {
                if (bits == 8) {
                    data.push_back(static_cast<char>(r[x + i]));
                } else if (i % 2 == 0) {
                    data.push_back(static_cast<char>(r[x + i] << 4));
                } else {
                    data.back() = static_cast<char>(static_cast<unsigned char>(data.back()) | r[x + i]);
                }
            }
            if (data.size() % 2 == 1) data.push_back('\0');
            out += data;
            x += length;
        }
        out += std::string("\0\0", 2);
    }
    out += std::string("\0\1", 2);
    return out;
}

// Each pixel of `image` as the index of its nearest colour in `palette`.
inline std::vector<std::vector<int>> indicesOf(const QImage& image, const std::vector<QRgb>& palette) {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            int best = 0;
            int bestDistance = 1 << 30;
            for (std::size_t i = 0; i < palette.size(); ++i) {
                const int dr = qRed(p) - qRed(palette[i]);
                const int dg = qGreen(p) - qGreen(palette[i]);
                const int db = qBlue(p) - qBlue(palette[i]);
                const int distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = static_cast<int>(i);
                }
            }
            rows[static_cast<std::size_t>(y)].push_back(best);
        }
    return rows;
}

}  // namespace sorvane::test
