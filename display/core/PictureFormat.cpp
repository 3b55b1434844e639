#include "display/core/PictureFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sorvane {

namespace {

// Only formats with an unambiguous signature are shown. Qt would also read
// TGA and WBMP, which have no signature at all (almost any file "decodes"
// as one), XPM and XBM, which are C source text, PBM/PGM/PPM, whose two-byte
// text signature a plain text file can begin with, and ICO/CUR/ICNS/MNG,
// icon and animation containers that are not photographs to cull. Leaving
// them out keeps a file from reaching a decoder that was not meant for it.

bool startsWith(QByteArrayView head, QByteArrayView magic) {
    return head.size() >= magic.size() && head.first(magic.size()) == magic;
}

std::uint32_t littleEndian32(QByteArrayView bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (qsizetype i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// "BM" alone begins too many files; the size of the info header that
// follows the file header must be one that a BMP writer produces.
bool isBmp(QByteArrayView head) {
    if (!startsWith(head, "BM") || head.size() < 18) return false;
    constexpr std::array<std::uint32_t, 7> infoHeaderSizes{12, 40, 52, 56, 64, 108, 124};
    const std::uint32_t size = littleEndian32(head, 14);
    for (std::uint32_t known : infoHeaderSizes)
        if (size == known) return true;
    return false;
}

bool isWebP(QByteArrayView head) {
    return head.size() >= 12 && startsWith(head, "RIFF") && head.sliced(8, 4) == QByteArrayView("WEBP");
}

std::uint32_t bigEndian32(QByteArrayView bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (qsizetype i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The brands of an ISO base media file's leading "ftyp" box: the major
// brand first, then the compatible ones, as far as the box and `head` reach.
std::vector<QByteArrayView> fileTypeBrands(QByteArrayView head) {
    std::vector<QByteArrayView> brands;
    if (head.size() < 16 || head.sliced(4, 4) != QByteArrayView("ftyp")) return brands;
    const qsizetype end = std::min<qsizetype>(head.size(), bigEndian32(head, 0));
    brands.push_back(head.sliced(8, 4));
    for (qsizetype at = 16; at + 4 <= end; at += 4) brands.push_back(head.sliced(at, 4));
    return brands;
}

// HEIF holds HEVC-coded pictures (HEIC) or others under the generic image
// brands; AVIF is HEIF with AV1 and brands of its own, which the major
// brand or, under a generic major brand, a compatible one names.
PictureFormat heifFormat(QByteArrayView head) {
    const std::vector<QByteArrayView> brands = fileTypeBrands(head);
    if (brands.empty()) return {};
    auto among = [](QByteArrayView brand, std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&](const char* name) { return brand == name; });
    };
    const std::initializer_list<const char*> avif{"avif", "avis"};
    const std::initializer_list<const char*> hevc{"heic", "heix", "heim", "heis", "hevc", "hevx"};
    const PictureFormat heifPicture{PictureKind::Raster, "", "image/heif", PictureCodec::Heif};
    const PictureFormat avifPicture{PictureKind::Raster, "", "image/avif", PictureCodec::Heif};
    if (among(brands.front(), avif)) return avifPicture;
    if (among(brands.front(), hevc)) return heifPicture;
    if (!among(brands.front(), {"mif1", "msf1", "miaf"})) return {};
    for (QByteArrayView brand : brands)
        if (among(brand, avif)) return avifPicture;
    return heifPicture;
}

// Camera RAW formats with signatures of their own (the others are TIFF
// files, which libraw tells apart from plain TIFF by their content).
bool isCameraRaw(QByteArrayView head) {
    const std::vector<QByteArrayView> brands = fileTypeBrands(head);
    if (!brands.empty() && brands.front() == QByteArrayView("crx ")) return true;  // Canon CR3
    return startsWith(head, "FUJIFILMCCD-RAW ") || startsWith(head, "IIRO") || startsWith(head, "IIRS") ||
           startsWith(head, "MMOR") || startsWith(head, QByteArrayView("IIU\0", 4)) ||
           (startsWith(head, QByteArrayView("II\x1A\0\0\0", 6)) && head.sliced(6).startsWith("HEAPCCDR")) ||
           startsWith(head, QByteArrayView("\0MRM", 4)) || startsWith(head, "FOVb");
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An XML document whose root element is <svg>, possibly after an XML
// declaration, comments or a doctype within the bytes looked at.
bool isSvg(QByteArrayView head) {
    if (startsWith(head, "\xEF\xBB\xBF")) head = head.sliced(3);
    while (!head.isEmpty() && isXmlSpace(head.front())) head = head.sliced(1);
    if (!startsWith(head, "<")) return false;
    return head.indexOf(QByteArrayView("<svg")) >= 0 || head.indexOf(QByteArrayView("<!DOCTYPE svg")) >= 0;
}

}  // namespace

PictureFormat sniffPictureFormat(QByteArrayView head) {
    head = head.first(std::min(head.size(), kSniffBytes));
    if (startsWith(head, "\xFF\xD8\xFF")) return {PictureKind::Raster, "jpeg", "image/jpeg"};
    if (startsWith(head, "\x89PNG\r\n\x1A\n")) return {PictureKind::Raster, "png", "image/png"};
    if (startsWith(head, "GIF87a") || startsWith(head, "GIF89a"))
        return {PictureKind::Raster, "gif", "image/gif"};
    if (isBmp(head)) return {PictureKind::Raster, "bmp", "image/bmp"};
    if (isWebP(head)) return {PictureKind::Raster, "webp", "image/webp"};
    if (startsWith(head, QByteArrayView("II*\0", 4)) || startsWith(head, QByteArrayView("MM\0*", 4)))
        return {PictureKind::Raster, "tiff", "image/tiff"};
    if (startsWith(head, "\xFF\x0A") || startsWith(head, QByteArrayView("\0\0\0\x0CJXL \r\n\x87\n", 12)))
        return {PictureKind::Raster, "", "image/jxl", PictureCodec::JpegXl};
    if (isCameraRaw(head)) return {PictureKind::Raster, "", "image/x-dcraw", PictureCodec::CameraRaw};
    if (PictureFormat heif = heifFormat(head); heif.kind != PictureKind::None) return heif;
    if (isSvg(head)) return {PictureKind::Vector, "svg", "image/svg+xml"};
    return {};
}

}  // namespace sorvane
