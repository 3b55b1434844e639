#pragma once

#include <QByteArray>
#include <QIODevice>

namespace sorvane {

// What the headers of a JPEG record of its colours, beyond what Qt's
// reader applies.
struct JpegColours {
    // The embedded profile of a CMYK or YCCK JPEG (as printers' and
    // Photoshop's files are) when it is a CMYK one; empty otherwise.
    QByteArray cmykProfile;
    // No profile of its own, and its Exif says Adobe RGB (see
    // exifSaysAdobeRgb), as cameras set to Adobe RGB write them.
    bool adobeRgbByExif = false;
};

// The colours that the JPEG open in `file` records, from one read of its
// headers; leaves the position where it was.
[[nodiscard]] JpegColours jpegColours(QIODevice& file);

}  // namespace sorvane
