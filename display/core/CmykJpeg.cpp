#include "display/core/CmykJpeg.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <lcms2.h>

#include "display/core/JpegDecompression.h"
#include "display/core/ProfileConversion.h"

namespace sorvane {

namespace {

using jpeg::Decompression;

bool isCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

}  // namespace

QByteArray cmykJpegProfile(QIODevice& file) {
    const qint64 position = file.pos();
    file.seek(0);
    QByteArray result;
    {
        Decompression d(file);
        JOCTET* profile = nullptr;
        unsigned int length = 0;
        if (setjmp(d.errors.back) == 0) {
            jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF);
            if (jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK && isCmyk(d.info.jpeg_color_space) &&
                jpeg_read_icc_profile(&d.info, &profile, &length) && profile) {
                result = QByteArray(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(length));
            }
        }
        std::free(profile);
    }
    file.seek(position);
    if (result.isEmpty()) return {};
    const std::unique_ptr<void, ProfileClose> opened(
        cmsOpenProfileFromMem(result.constData(), static_cast<cmsUInt32Number>(result.size())));
    if (!opened || cmsGetColorSpace(opened.get()) != cmsSigCmykData) return {};
    return result;
}

QImage decodeCmykJpeg(QIODevice& file, const QByteArray& profile, QSize stored) {
    if (profile.isEmpty() || stored.isEmpty()) return {};
    file.seek(0);
    Decompression d(file);
    QImage image;
    std::vector<JSAMPLE> row;
    cmsHTRANSFORM transform = nullptr;
    if (setjmp(d.errors.back) != 0) return {};
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK || !isCmyk(d.info.jpeg_color_space)) return {};
    d.info.out_color_space = JCS_CMYK;
    // The smallest of the sizes n/8 that covers what is drawn.
    d.info.scale_denom = 8;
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
    image.fill(Qt::white);
    row.resize(static_cast<std::size_t>(d.info.output_width) * 4);
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const int y = static_cast<int>(d.info.output_scanline);
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1) return {};
        cmsDoTransform(transform, row.data(), image.scanLine(y), d.info.output_width);
    }
    jpeg_finish_decompress(&d.info);
    return image;
}

}  // namespace sorvane
