#pragma once

#include <QByteArrayView>

namespace sorvane {

enum class PictureKind { None, Raster, Vector };

// What decodes a raster format: a Qt image reader, or a codec library of
// its own.
enum class PictureCodec { Qt, Heif, JpegXl, CameraRaw };

// A file format that the program shows, as recognised from a file's first
// bytes. `qtFormat` names the Qt image reader that decodes it (empty for
// the other codecs) and `contentType` its MIME type; both are empty for
// None.
struct PictureFormat {
    PictureKind kind = PictureKind::None;
    const char* qtFormat = "";
    const char* contentType = "";
    PictureCodec codec = PictureCodec::Qt;
};

// How many leading bytes sniffPictureFormat looks at, at most.
inline constexpr qsizetype kSniffBytes = 1024;

// The format of a file that begins with `head`, judged by content alone.
[[nodiscard]] PictureFormat sniffPictureFormat(QByteArrayView head);

}  // namespace sorvane
