#include "display/core/JxlPicture.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <jxl/decode.h>
#include <jxl/resizable_parallel_runner.h>

#include "display/core/BufferedFile.h"
#include "display/core/PictureColours.h"
#include "display/core/RasterPicture.h"

namespace sorvane {

namespace {

// The file is given to the decoder this many bytes at a time; what it has
// not used yet is given again with the next piece.
constexpr qint64 kInputBytes = 1024 * 1024;

// The most threads one decode uses.
constexpr std::uint32_t kMostThreads = 4;

// Memory the decoder may take for a picture: its working planes take some
// twelve bytes a pixel besides the four of the result, and a frame of
// tiny groups takes more; beyond this budget an allocation fails and the
// decode with it.
constexpr std::size_t kBytesPerPixel = 24;
constexpr std::size_t kBaseBytes = 64 * 1024 * 1024;

// libjxl allocates through this, which keeps the size of each block in
// front of it to count what is freed.
struct MemoryBudget {
    std::size_t limit = kBaseBytes;
    std::size_t used = 0;

    static constexpr std::size_t kHeader = alignof(std::max_align_t);

    static void* allocate(void* opaque, std::size_t size) {
        auto& budget = *static_cast<MemoryBudget*>(opaque);
        if (size > budget.limit - budget.used) return nullptr;
        auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
        if (!block) return nullptr;
        *reinterpret_cast<std::size_t*>(block) = size;
        budget.used += size;
        return block + kHeader;
    }

    static void release(void* opaque, void* address) {
        if (!address) return;
        auto& budget = *static_cast<MemoryBudget*>(opaque);
        unsigned char* block = static_cast<unsigned char*>(address) - kHeader;
        budget.used -= *reinterpret_cast<std::size_t*>(block);
        std::free(block);
    }
};

struct DecoderDestroy {
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};
struct RunnerDestroy {
    void operator()(void* runner) const { JxlResizableParallelRunnerDestroy(runner); }
};

// One pass of the decoder over the file, fed in pieces. Its memory is
// counted against `budget`, which the caller keeps until it ends.
class Decode {
public:
    Decode(BufferedFile& file, MemoryBudget& budget) : file_(file) {
        const JxlMemoryManager manager{&budget, &MemoryBudget::allocate, &MemoryBudget::release};
        decoder_.reset(JxlDecoderCreate(&manager));
        file_.seek(0);
    }

    [[nodiscard]] JxlDecoder* decoder() const { return decoder_.get(); }

    // The next event the decoder reports, with more of the file given as it
    // asks; JXL_DEC_ERROR when the file ends before the event.
    JxlDecoderStatus next() {
        if (!decoder_) return JXL_DEC_ERROR;
        for (;;) {
            const JxlDecoderStatus status = JxlDecoderProcessInput(decoder_.get());
            if (status != JXL_DEC_NEED_MORE_INPUT) return status;
            if (!feed()) return JXL_DEC_ERROR;
        }
    }

private:
    bool feed() {
        const auto unused = static_cast<qsizetype>(JxlDecoderReleaseInput(decoder_.get()));
        if (file_.atEnd()) return false;
        input_ = input_.right(std::min(unused, input_.size()));
        input_ += file_.read(kInputBytes);
        if (JxlDecoderSetInput(decoder_.get(), reinterpret_cast<const std::uint8_t*>(input_.constData()),
                               static_cast<std::size_t>(input_.size())) != JXL_DEC_SUCCESS)
            return false;
        if (file_.atEnd()) JxlDecoderCloseInput(decoder_.get());
        return true;
    }

    BufferedFile& file_;
    std::unique_ptr<JxlDecoder, DecoderDestroy> decoder_;
    QByteArray input_;
};

struct Header {
    QSize size;
    bool alpha = false;
};

// The upright size and whether the picture has alpha, from its basic info.
Header readHeader(BufferedFile& file) {
    MemoryBudget budget;
    Decode decode(file, budget);
    if (!decode.decoder() ||
        JxlDecoderSubscribeEvents(decode.decoder(), JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS)
        return {};
    if (decode.next() != JXL_DEC_BASIC_INFO) return {};
    JxlBasicInfo info;
    if (JxlDecoderGetBasicInfo(decode.decoder(), &info) != JXL_DEC_SUCCESS) return {};
    if (info.xsize == 0 || info.ysize == 0 || info.xsize > kMaxPicturePixels ||
        info.ysize > kMaxPicturePixels || static_cast<long long>(info.xsize) * info.ysize > kMaxPicturePixels)
        return {};
    return {QSize(static_cast<int>(info.xsize), static_cast<int>(info.ysize)), info.alpha_bits > 0};
}

// The colour space of the pixels the decoder gives: the one the file
// describes by its codes where Qt has it, otherwise its ICC profile.
QColorSpace colourSpaceOf(const JxlDecoder* decoder) {
    JxlColorEncoding encoding;
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
            JXL_DEC_SUCCESS &&
        encoding.color_space == JXL_COLOR_SPACE_RGB && encoding.white_point == JXL_WHITE_POINT_D65 &&
        encoding.transfer_function != JXL_TRANSFER_FUNCTION_GAMMA) {
        const int primaries = encoding.primaries == JXL_PRIMARIES_SRGB   ? 1
                              : encoding.primaries == JXL_PRIMARIES_P3   ? 12
                              : encoding.primaries == JXL_PRIMARIES_2100 ? 9
                                                                         : 0;
        QColorSpace space = colourSpaceOfCodes(primaries, static_cast<int>(encoding.transfer_function));
        if (space.isValid()) return space;
    }
    std::size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0 || size > (1U << 24))
        return {};
    QByteArray profile(static_cast<qsizetype>(size), '\0');
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<std::uint8_t*>(profile.data()),
                                       size) != JXL_DEC_SUCCESS)
        return {};
    return colourSpaceOfIcc(profile);
}

class JxlPicture : public CodecPicture {
public:
    JxlPicture(BufferedFile& file, Header header) : file_(file), header_(header) {}

    [[nodiscard]] QSize size() const override { return header_.size; }
    [[nodiscard]] std::string contentType() const override { return "image/jxl"; }

    // libjxl decodes at the coded size only; the picture is scaled after.
    [[nodiscard]] QImage decodeScaled(QSize target) const override {
        return scaledSmoothly(decodeWhole(), target);
    }

    [[nodiscard]] QImage decodeRegion(QRect region) const override {
        const QImage whole = decodeWhole();
        if (whole.isNull()) return {};
        return whole.copy(region);
    }

private:
    // The first frame, upright, eight bits a channel; null unless it decodes
    // whole.
    [[nodiscard]] QImage decodeWhole() const {
        MemoryBudget budget;
        budget.limit = kBaseBytes + kBytesPerPixel * static_cast<std::size_t>(header_.size.width()) *
                                        static_cast<std::size_t>(header_.size.height());
        Decode decode(file_, budget);
        JxlDecoder* decoder = decode.decoder();
        if (!decoder || JxlDecoderSubscribeEvents(decoder, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                               JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS)
            return {};
        JxlDecoderSetUnpremultiplyAlpha(decoder, JXL_TRUE);
        const std::unique_ptr<void, RunnerDestroy> runner(JxlResizableParallelRunnerCreate(nullptr));
        if (runner &&
            JxlDecoderSetParallelRunner(decoder, JxlResizableParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
            return {};

        // Four channels whether or not the picture has alpha (then opaque),
        // rows of four bytes a pixel as a QImage lays them out.
        const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        QImage image;
        QColorSpace space;
        for (;;) {
            switch (decode.next()) {
                case JXL_DEC_BASIC_INFO: {
                    JxlBasicInfo info;
                    if (JxlDecoderGetBasicInfo(decoder, &info) != JXL_DEC_SUCCESS) return {};
                    if (QSize(static_cast<int>(info.xsize), static_cast<int>(info.ysize)) != header_.size)
                        return {};
                    if (runner)
                        JxlResizableParallelRunnerSetThreads(
                            runner.get(), std::min(kMostThreads, JxlResizableParallelRunnerSuggestThreads(
                                                                     info.xsize, info.ysize)));
                    break;
                }
                case JXL_DEC_COLOR_ENCODING:
                    space = colourSpaceOf(decoder);
                    break;
                case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                    image = QImage(header_.size,
                                   header_.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
                    std::size_t needed = 0;
                    if (image.isNull() ||
                        JxlDecoderImageOutBufferSize(decoder, &format, &needed) != JXL_DEC_SUCCESS ||
                        needed != static_cast<std::size_t>(image.sizeInBytes()))
                        return {};
                    if (JxlDecoderSetImageOutBuffer(decoder, &format, image.bits(), needed) !=
                        JXL_DEC_SUCCESS)
                        return {};
                    break;
                }
                case JXL_DEC_FULL_IMAGE:
                    // The first frame is all that is shown.
                    if (recordsColours(space)) image.setColorSpace(space);
                    return image;
                default:
                    return {};
            }
        }
    }

    BufferedFile& file_;
    Header header_;
};

}  // namespace

std::unique_ptr<CodecPicture> openJxlPicture(BufferedFile& file) {
    const Header header = readHeader(file);
    if (header.size.isEmpty()) return {};
    return std::make_unique<JxlPicture>(file, header);
}

}  // namespace sorvane
