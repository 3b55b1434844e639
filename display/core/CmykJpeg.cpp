#include "display/core/CmykJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>

#include "display/core/RasterPicture.h"

namespace sorvane {

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

// libjpeg reads the file through the program's device, a chunk at a time;
// past its end it gets an end-of-image marker, as libjpeg's own sources
// give it.
struct DeviceSource {
    jpeg_source_mgr manager{};
    QIODevice* device = nullptr;
    QByteArray chunk;

    static void init(j_decompress_ptr) {}
    static boolean fill(j_decompress_ptr info) {
        auto* self = reinterpret_cast<DeviceSource*>(info->src);
        self->chunk = self->device->read(kChunkBytes);
        if (self->chunk.isEmpty()) self->chunk = QByteArray("\xFF\xD9", 2);
        self->manager.next_input_byte = reinterpret_cast<const JOCTET*>(self->chunk.constData());
        self->manager.bytes_in_buffer = static_cast<size_t>(self->chunk.size());
        return TRUE;
    }
    // What lies past the buffer is skipped by moving the device on, to its
    // end at most: a damaged segment length asks for up to 64 KB.
    static void skip(j_decompress_ptr info, long count) {
        auto* self = reinterpret_cast<DeviceSource*>(info->src);
        if (count <= 0) return;
        const auto buffered = static_cast<long>(self->manager.bytes_in_buffer);
        if (count <= buffered) {
            self->manager.next_input_byte += count;
            self->manager.bytes_in_buffer -= static_cast<size_t>(count);
            return;
        }
        self->manager.bytes_in_buffer = 0;
        QIODevice& device = *self->device;
        device.seek(std::min(device.pos() + (count - buffered), device.size()));
    }
    static void term(j_decompress_ptr) {}

    explicit DeviceSource(QIODevice& from) : device(&from) {
        manager.init_source = init;
        manager.fill_input_buffer = fill;
        manager.skip_input_data = skip;
        manager.resync_to_restart = jpeg_resync_to_restart;
        manager.term_source = term;
    }
};

// Errors end the decode by a jump back to where it began; warnings (damaged
// data that the decoder goes past) are ignored.
struct JumpingErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf back{};

    static void exit(j_common_ptr info) {
        std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->back, 1);
    }
    static void message(j_common_ptr) {}
};

// One decompression from the start of `file`, its headers read and, with
// `keepProfile`, the profile's markers kept.
struct Decompression {
    jpeg_decompress_struct info{};
    JumpingErrors errors;
    DeviceSource source;

    explicit Decompression(QIODevice& file) : source(file) {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = JumpingErrors::exit;
        errors.manager.output_message = JumpingErrors::message;
        jpeg_create_decompress(&info);
        info.src = &source.manager;
        info.mem->max_memory_to_use = static_cast<long>(kMaxJpegCoefficientBytes);
    }
    ~Decompression() { jpeg_destroy_decompress(&info); }
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;
};

bool isCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

struct ProfileClose {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformDelete {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};

// Building a transform from a CMYK profile (a large lookup table) takes
// far longer than applying it to a drawn picture, and a folder's CMYK
// pictures mostly carry the same profile: each thread keeps the last one
// it built for inverted inks and for plain ones.
cmsHTRANSFORM transformFor(const QByteArray& profile, bool inverted) {
    struct Last {
        QByteArray profile;
        std::unique_ptr<void, TransformDelete> transform;
    };
    thread_local Last last[2];
    Last& kept = last[inverted ? 1 : 0];
    if (kept.transform && kept.profile == profile) return kept.transform.get();
    kept.transform.reset();
    const std::unique_ptr<void, ProfileClose> cmyk(
        cmsOpenProfileFromMem(profile.constData(), static_cast<cmsUInt32Number>(profile.size())));
    const std::unique_ptr<void, ProfileClose> srgb(cmsCreate_sRGBProfile());
    if (!cmyk || !srgb) return nullptr;
    kept.transform.reset(cmsCreateTransform(cmyk.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb.get(),
                                            TYPE_BGRA_8, INTENT_PERCEPTUAL, 0));
    kept.profile = profile;
    return kept.transform.get();
}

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
    transform = transformFor(profile, d.info.saw_Adobe_marker != 0);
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
