#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sorvane::test {

// A 24-bit BMP of one colour at `path`, written whole before it returns.
inline void writeBmp(const std::wstring& path, int width, int height, COLORREF colour) {
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(stride * height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<char> row(static_cast<std::size_t>(stride));
    for (int x = 0; x < width; ++x) {
        row[static_cast<std::size_t>(x * 3)] = static_cast<char>(GetBValue(colour));
        row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<char>(GetGValue(colour));
        row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<char>(GetRValue(colour));
    }
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    for (int y = 0; y < height; ++y) out.write(row.data(), stride);
}

inline void writeText(const std::wstring& path, const char* text) {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << text;
}

// Moves the last write time of `path` on by a second, as a later edit
// leaves it: two quick writes may fall within one tick of the clock.
inline bool moveWriteTimeOn(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME written{};
    ::GetFileTime(file, nullptr, nullptr, &written);
    ULARGE_INTEGER ticks{{written.dwLowDateTime, written.dwHighDateTime}};
    ticks.QuadPart += 10'000'000;
    written = {ticks.LowPart, ticks.HighPart};
    const bool set = ::SetFileTime(file, nullptr, nullptr, &written) != 0;
    ::CloseHandle(file);
    return set;
}

}  // namespace sorvane::test
