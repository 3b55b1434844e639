#include "display/core/HeifPicture.h"

#include <limits>
#include <string>
#include <vector>

#include <libheif/heif.h>

#include "display/core/BufferedFile.h"
#include "display/core/PictureColours.h"
#include "display/core/RasterPicture.h"

namespace sorvane {

namespace {

// libheif refuses any item, and any coded picture it decodes (whatever
// size its item records), wider or taller than this, before it allocates
// for it: a damaged file claims at most this squared, some 270 million
// pixels, about as many as the program decodes at all. HEIF panoramas
// wider than this (which cameras write as grids) are refused.
constexpr int kMaxSide = 1 << 14;

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

// libheif reads the boxes when the file is opened and the coded picture
// at each decode, through the program's buffered file.
BufferedFile& fileOf(void* userdata) { return *static_cast<BufferedFile*>(userdata); }

const heif_reader kReader{
    1,
    [](void* userdata) -> int64_t { return fileOf(userdata).pos(); },
    [](void* data, size_t size, void* userdata) -> int {
        if (size > static_cast<size_t>(std::numeric_limits<qint64>::max())) return 1;
        const auto wanted = static_cast<qint64>(size);
        return fileOf(userdata).read(static_cast<char*>(data), wanted) == wanted ? 0 : 1;
    },
    [](int64_t position, void* userdata) -> int { return fileOf(userdata).seek(position) ? 0 : 1; },
    [](int64_t targetSize, void* userdata) {
        return targetSize <= fileOf(userdata).size() ? heif_reader_grow_status_size_reached
                                                     : heif_reader_grow_status_size_beyond_eof;
    },
};

QSize sizeOf(const heif_image_handle* handle) {
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

struct NclxFree {
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};

// The colour space the file records for `handle`: an ICC profile, or the
// primaries and transfer of an nclx description.
QColorSpace colourSpaceOf(const heif_image_handle* handle) {
    switch (heif_image_handle_get_color_profile_type(handle)) {
        case heif_color_profile_type_prof:
        case heif_color_profile_type_rICC: {
            QByteArray profile(static_cast<qsizetype>(heif_image_handle_get_raw_color_profile_size(handle)),
                               '\0');
            if (profile.isEmpty() ||
                heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok)
                return {};
            return colourSpaceOfIcc(profile);
        }
        case heif_color_profile_type_nclx: {
            // libheif may give a description with its error (codes it does
            // not know), which is freed all the same.
            heif_color_profile_nclx* found = nullptr;
            const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &found);
            const std::unique_ptr<heif_color_profile_nclx, NclxFree> nclx(found);
            if (error.code != heif_error_Ok || !nclx) return {};
            return colourSpaceOfCodes(nclx->color_primaries, nclx->transfer_characteristics);
        }
        default:
            return {};
    }
}

// The pixels of `handle`, upright, in eight bits a channel, in the colour
// space `space`; null when it does not decode.
QImage decodeHandle(const heif_image_handle* handle, const QColorSpace& space) {
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) return {};
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    const heif_error error =
        heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    const Image image(decoded);
    if (error.code != heif_error_Ok || !image) return {};
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    // A coded picture of another size than its item records (the thumbnail
    // of a damaged file can decode at any size) is not drawn.
    if (!pixels || QSize(width, height) != sizeOf(handle) || stride < width * (alpha ? 4 : 3)) return {};
    QImage::Format format = QImage::Format_RGB888;
    if (alpha)
        format = heif_image_handle_is_premultiplied_alpha(handle) != 0 ? QImage::Format_RGBA8888_Premultiplied
                                                                       : QImage::Format_RGBA8888;
    // Copied out of libheif's buffer, which goes with the image.
    QImage result = QImage(pixels, width, height, stride, format).copy();
    if (recordsColours(space)) result.setColorSpace(space);
    return result;
}

// Whether `thumbnail` shows the whole of a picture of `whole` (a cropped
// one would show less than the picture).
bool sameShape(QSize thumbnail, QSize whole) {
    const long long across = static_cast<long long>(thumbnail.width()) * whole.height();
    const long long down = static_cast<long long>(thumbnail.height()) * whole.width();
    return std::abs(across - down) * 50 <= std::max(across, down);
}

class HeifPicture : public CodecPicture {
public:
    HeifPicture(Context context, Handle primary, std::string contentType)
        : context_(std::move(context)), primary_(std::move(primary)), contentType_(std::move(contentType)) {}

    [[nodiscard]] QSize size() const override { return sizeOf(primary_.get()); }
    [[nodiscard]] std::string contentType() const override { return contentType_; }

    // libheif decodes at the coded size only: the smallest thumbnail the
    // file holds that covers `target` is decoded instead of the picture
    // where there is one, and the result scaled.
    [[nodiscard]] QImage decodeScaled(QSize target) const override {
        if (target.isEmpty()) return {};
        // A thumbnail is in the colours of its picture.
        Handle best = coveringThumbnail(target);
        return scaledSmoothly(decodeHandle(best ? best.get() : primary_.get(), colourSpaceOf(primary_.get())),
                              target);
    }

    [[nodiscard]] QImage decodeRegion(QRect region) const override {
        const QImage whole = decodeHandle(primary_.get(), colourSpaceOf(primary_.get()));
        if (whole.size() != size()) return {};
        return whole.copy(region);
    }

private:
    [[nodiscard]] Handle coveringThumbnail(QSize target) const {
        const int count = heif_image_handle_get_number_of_thumbnails(primary_.get());
        if (count <= 0) return {};
        std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
        const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary_.get(), ids.data(), count);
        Handle best;
        for (int i = 0; i < listed; ++i) {
            heif_image_handle* found = nullptr;
            if (heif_image_handle_get_thumbnail(primary_.get(), ids[static_cast<std::size_t>(i)], &found)
                    .code != heif_error_Ok)
                continue;
            Handle thumbnail(found);
            const QSize size = sizeOf(thumbnail.get());
            if (size.width() < target.width() || size.height() < target.height()) continue;
            if (!sameShape(size, this->size()) || size.width() >= this->size().width()) continue;
            if (best && size.width() >= sizeOf(best.get()).width()) continue;
            best = std::move(thumbnail);
        }
        return best;
    }

    Context context_;
    Handle primary_;
    std::string contentType_;
};

}  // namespace

std::unique_ptr<CodecPicture> openHeifPicture(BufferedFile& file, const char* contentType) {
    Context context(heif_context_alloc());
    if (!context) return {};
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    file.seek(0);
    if (heif_context_read_from_reader(context.get(), &kReader, &file, nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle* found = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &found).code != heif_error_Ok) return {};
    Handle primary(found);
    const QSize size = sizeOf(primary.get());
    if (size.isEmpty() || static_cast<long long>(size.width()) * size.height() > kMaxPicturePixels) return {};
    return std::make_unique<HeifPicture>(std::move(context), std::move(primary), contentType);
}

}  // namespace sorvane
