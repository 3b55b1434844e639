/*
 * Decodes the JPEG with libjpeg one row at a time and turns each row of ink values into RGB pixels
 * with a Little CMS transform. The scale is settled between reading the header and starting
 * decompression, as libjpeg requires. Failures on the way give a null image, never a partly filled
 * one.
 */
#include "display/core/CmykJpeg.h"

#include <vector>

#include <lcms2.h>

#include "display/core/JpegDecompression.h"
#include "display/core/ProfileConversion.h"

namespace sorvane {

QImage decodeCmykJpeg(QIODevice& file, const QByteArray& profile, QSize stored) {
    if (profile.isEmpty() || stored.isEmpty()) return {};
    file.seek(0);
    jpeg::Decompression d(file);
    QImage image;
    std::vector<JSAMPLE> row;
    cmsHTRANSFORM transform = nullptr;
    // Decoder errors jump back here, so the objects above are declared first: a jump must not
    // cross their construction.
    if (setjmp(d.errors.back) != 0) return {};
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK || !jpeg::isCmyk(d.info.jpeg_color_space))
        return {};
    d.info.out_color_space = JCS_CMYK;
    // The smallest of the sizes n/8 that covers what is drawn.
    d.info.scale_denom = 8;
    // For a 4000x3000 file and 1000x750 wanted, n = 1 gives 500x375 and n = 2 gives 1000x750,
    // which ends the loop. If no size covers the request, n = 8 stays set.
    for (unsigned n = 1; n <= 8; ++n) {
        d.info.scale_num = n;
        jpeg_calc_output_dimensions(&d.info);
        if (static_cast<int>(d.info.output_width) >= stored.width() &&
            static_cast<int>(d.info.output_height) >= stored.height())
            break;
    }
    // Photoshop, and every writer of an Adobe marker, stores CMYK inverted.
    transform =
        keptTransform(profile, d.info.saw_Adobe_marker != 0 ? TYPE_CMYK_8_REV : TYPE_CMYK_8, {}, TYPE_BGRA_8);
    if (static_cast<long long>(d.info.output_width) * d.info.output_height > kMaxPicturePixels) return {};
    if (!transform || !jpeg_start_decompress(&d.info) || d.info.output_components != 4) return {};
    image = QImage(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height),
                   QImage::Format_RGB32);
    if (image.isNull()) return {};
    // Also sets the fourth byte of each pixel to 255, which Little CMS by default leaves
    // untouched.
    image.fill(Qt::white);
    row.resize(static_cast<std::size_t>(d.info.output_width) * 4);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, which advances output_scanline.
        const int y = static_cast<int>(d.info.output_scanline);
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1) return {};
        cmsDoTransform(transform, row.data(), image.scanLine(y), d.info.output_width);
    }
    jpeg_finish_decompress(&d.info);
    return image;
}

}  // namespace sorvane
