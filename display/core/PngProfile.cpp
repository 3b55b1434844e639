#include "display/core/PngProfile.h"

#include <csetjmp>

#include <png.h>

namespace sorvane {

namespace {

void readFromDevice(png_structp png, png_bytep data, png_size_t length) {
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    const auto wanted = static_cast<qint64>(length);
    if (device->read(reinterpret_cast<char*>(data), wanted) != wanted) png_error(png, "end of file");
}

// Warnings (damaged ancillary chunks, which libpng skips) are not shown.
void ignoreWarning(png_structp, png_const_charp) {}

// Errors end the read by a jump back to where it began.
void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Only plain C objects live in this frame, which libpng's errors leave by
// a long jump.
bool readProfile(QIODevice& file, QByteArray& profile) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &file, readFromDevice);
        png_set_benign_errors(png, 1);
        png_read_info(png, info);
        png_charp name = nullptr;
        int compression = 0;
        png_bytep data = nullptr;
        png_uint_32 length = 0;
        if (png_get_iCCP(png, info, &name, &compression, &data, &length) != 0 && data && length > 0)
            profile = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return !profile.isEmpty();
}

}  // namespace

QByteArray pngProfile(QIODevice& file) {
    const qint64 position = file.pos();
    file.seek(0);
    QByteArray profile;
    if (!readProfile(file, profile)) profile.clear();
    file.seek(position);
    return profile;
}

}  // namespace sorvane
