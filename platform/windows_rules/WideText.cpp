/*
 * Converts text between UTF-16 units and bytes, both ways. bytesOfWide and wideOfBytes are a
 * matched pair: an unpaired surrogate is carried as its own three bytes, so text without a NUL
 * comes back unit for unit. utf8OfWide goes one way, for text to show, since its replacement
 * characters can't be turned back. The decoder is strict and refuses the whole input at the first
 * bad sequence.
 */
#include "platform/windows_rules/WideText.h"

#include <cstdint>

namespace sorvane::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Each code point of the units, an unpaired surrogate as itself (WTF-8) or
// as the replacement character (UTF-8 to show).
std::string bytesOf(std::wstring_view text, bool keepUnpaired) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char16_t>(text[i]);
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(static_cast<char16_t>(text[i + 1]))) {
            const char32_t low = static_cast<char16_t>(text[++i]);
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        } else if ((isHighSurrogate(c) || isLowSurrogate(c)) && !keepUnpaired) {
            c = kReplacement;
        }
        appendCodePoint(out, c);
    }
    return out;
}

}  // namespace

std::string bytesOfWide(std::wstring_view text) { return bytesOf(text, true); }

std::string utf8OfWide(std::wstring_view text) { return bytesOf(text, false); }

// On false, the text converted before the bad sequence is still in the output, so callers must
// check the result first. Empty input succeeds with empty text.
bool wideOfBytes(std::string_view bytes, std::wstring& into) {
    into.clear();
    into.reserve(bytes.size());
    bool lastWasHighSurrogate = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            // Continuation bytes can't lead, C0 and C1 could only start overlong forms, and F5
            // upwards would pass U+10FFFF.
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Six bits join per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // The shortest form only, and no code point past U+10FFFF.
        if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF))) return false;
        // A NUL would end the name early in every call it reaches.
        if (c == 0) return false;
        // A pair written as two code points would read back as one.
        if (lastWasHighSurrogate && isLowSurrogate(c)) return false;
        // A lone surrogate is accepted; the flag only serves to refuse a low one straight after a
        // high one.
        lastWasHighSurrogate = isHighSurrogate(c);
        if (c >= 0x10000) {
            into += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            into += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            into += static_cast<wchar_t>(c);
        }
        i += length;
    }
    return true;
}

// Bad input and empty input both give empty text here; the form above tells them apart.
std::wstring wideOfBytes(std::string_view bytes) {
    std::wstring wide;
    if (!wideOfBytes(bytes, wide)) wide.clear();
    return wide;
}

}  // namespace sorvane::platform
