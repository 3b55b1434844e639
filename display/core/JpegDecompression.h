#pragma once

// Reading a JPEG's headers and pixels with libjpeg from the program's
// device, errors ending the work by a jump back.

#include <algorithm>
#include <csetjmp>
#include <cstddef>

#include <QByteArray>
#include <QIODevice>

// libjpeg's header leaves out the standard headers it needs.
#include <jpeglib.h>
#include <cstdio>

#include "display/core/RasterPicture.h"

namespace sorvane::jpeg {

inline constexpr qint64 kChunkBytes = 64 * 1024;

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

// One decompression from `file`'s position, its memory bounded as the
// program bounds a JPEG's coefficients.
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

// CMYK, or CMYK stored as YCCK (Adobe's transform), as printers' and
// Photoshop's files are.
inline bool isCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

}  // namespace sorvane::jpeg
