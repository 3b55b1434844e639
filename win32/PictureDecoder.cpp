#include "win32/PictureDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <wincodec.h>

#include "platform/ReadOnlyFile.h"
#include "platform/windows/ComApartment.h"

namespace sorvane::win32 {

namespace {

using platform::ComPointer;

// Bounds on what a file may make the decoder do: its size, read whole into
// memory, and the pixels of the picture it describes.
constexpr std::uint64_t kMaxFileBytes = 512ULL << 20;
constexpr std::uint64_t kMaxPixels = 1ULL << 28;
// A file is read in steps of this many bytes, so that an abandoned decode
// of a huge file stops soon.
constexpr std::size_t kReadStep = 4U << 20;

// The bytes of the very regular file that was opened, read whole. False
// when it cannot be read whole or `abandoned` says to stop.
bool readWhole(const platform::ReadOnlyFile& file, std::vector<BYTE>& bytes,
               const std::function<bool()>& abandoned) {
    if (file.size() == 0 || file.size() > kMaxFileBytes) return false;
    bytes.resize(static_cast<std::size_t>(file.size()));
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (abandoned && abandoned()) return false;
        const std::size_t step = std::min(kReadStep, bytes.size() - done);
        const std::int64_t got = file.readAt(done, bytes.data() + done, step);
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// Premultiplied colour over white: what is transparent shows white, and
// the alpha byte is left opaque.
void layOverWhite(std::vector<BYTE>& pixels) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const BYTE cover = static_cast<BYTE>(255 - pixels[i + 3]);
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<BYTE>(std::min(255, pixels[i + c] + cover));
        pixels[i + 3] = 255;
    }
}

}  // namespace

struct PictureDecoder::Factory {
    ComPointer<IWICImagingFactory> wic;

    // The first frame of the picture in `bytes` with its size, when it is
    // a raster picture within the bounds. `stream` keeps the bytes' stream
    // for as long as the frame is used.
    bool decode(std::vector<BYTE>& bytes, ComPointer<IWICStream>& stream,
                ComPointer<IWICBitmapFrameDecode>& frame, PixelSize& size) const {
        if (!wic) return false;
        if (FAILED(wic->CreateStream(stream.out()))) return false;
        if (FAILED(stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()))))
            return false;
        ComPointer<IWICBitmapDecoder> decoder;
        if (FAILED(wic->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.out())))
            return false;
        if (FAILED(decoder->GetFrame(0, frame.out()))) return false;
        UINT width = 0;
        UINT height = 0;
        if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) return false;
        if (static_cast<std::uint64_t>(width) * height > kMaxPixels) return false;
        size = {static_cast<int>(width), static_cast<int>(height)};
        return true;
    }

    // The pixels of `frame` scaled to `size`, the part within `limit`.
    bool pixels(IWICBitmapFrameDecode* frame, PixelSize natural, PixelSize size, PixelSize limit,
                DecodedPicture& picture) const {
        IWICBitmapSource* source = frame;
        // The scaler decodes a JPEG at a reduced size where the decoder
        // offers it (IWICBitmapSourceTransform), which keeps large pictures
        // quick.
        ComPointer<IWICBitmapScaler> scaler;
        if (size.width != natural.width || size.height != natural.height) {
            if (FAILED(wic->CreateBitmapScaler(scaler.out()))) return false;
            if (FAILED(scaler->Initialize(frame, static_cast<UINT>(size.width),
                                          static_cast<UINT>(size.height), WICBitmapInterpolationModeFant)))
                return false;
            source = scaler.get();
        }
        ComPointer<IWICFormatConverter> converter;
        if (FAILED(wic->CreateFormatConverter(converter.out()))) return false;
        if (FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                         nullptr, 0.0, WICBitmapPaletteTypeCustom)))
            return false;
        const int width = std::min(size.width, limit.width);
        const int height = std::min(size.height, limit.height);
        if (width <= 0 || height <= 0) return true;
        const UINT stride = static_cast<UINT>(width) * 4;
        std::vector<BYTE> bytes(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
        const WICRect part{0, 0, width, height};
        if (FAILED(converter->CopyPixels(&part, stride, static_cast<UINT>(bytes.size()), bytes.data())))
            return false;
        layOverWhite(bytes);
        picture.stored = {width, height};
        picture.pixels = std::move(bytes);
        return true;
    }
};

PictureDecoder::PictureDecoder() : factory_(new Factory) {
    ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                       factory_->wic.outVoid());
}

PictureDecoder::~PictureDecoder() { delete factory_; }

std::optional<PixelSize> PictureDecoder::rasterSize(const std::string& path) const {
    const platform::ReadOnlyFile file = platform::ReadOnlyFile::open(path);
    std::vector<BYTE> bytes;
    if (!file.isOpen() || !readWhole(file, bytes, {})) return std::nullopt;
    ComPointer<IWICStream> stream;
    ComPointer<IWICBitmapFrameDecode> frame;
    PixelSize size;
    if (!factory_->decode(bytes, stream, frame, size)) return std::nullopt;
    return size;
}

std::optional<DecodedPicture> PictureDecoder::decode(const std::string& path,
                                                     const std::function<PixelSize(PixelSize)>& sizeFor,
                                                     PixelSize limit,
                                                     const std::function<bool()>& abandoned) const {
    DecodedPicture picture;
    platform::ReadOnlyFile file = platform::ReadOnlyFile::open(path);
    picture.identity = file.identity();
    if (!file.isOpen()) return picture;
    std::vector<BYTE> bytes;
    const bool read = readWhole(file, bytes, abandoned);
    file.close();
    if (abandoned && abandoned()) return std::nullopt;
    if (!read) return picture;
    ComPointer<IWICStream> stream;
    ComPointer<IWICBitmapFrameDecode> frame;
    PixelSize natural;
    if (!factory_->decode(bytes, stream, frame, natural)) return picture;
    const PixelSize size = sizeFor(natural);
    if (size.width <= 0 || size.height <= 0 ||
        static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) > kMaxPixels)
        return picture;
    if (!factory_->pixels(frame.get(), natural, size, limit, picture)) {
        picture.pixels.clear();
        picture.stored = {};
        return picture;
    }
    picture.natural = natural;
    return picture;
}

void drawDecoded(HDC dc, int x, int y, const DecodedPicture& picture) {
    if (!picture.drawn()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.stored.width;
    info.bmiHeader.biHeight = -picture.stored.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(
        dc, x, y, static_cast<DWORD>(picture.stored.width), static_cast<DWORD>(picture.stored.height), 0, 0,
        0, static_cast<UINT>(picture.stored.height), picture.pixels.data(), &info, DIB_RGB_COLORS);
}

PixelSize fittedSize(PixelSize picture, PixelSize pane) {
    // The fitted rectangle keeps fractions, the scaler takes whole pixels.
    const DrawRect rect = fitToPane(picture, pane);
    if (rect.natural) return picture;
    return {std::max(1, static_cast<int>(std::lround(rect.width))),
            std::max(1, static_cast<int>(std::lround(rect.height)))};
}

}  // namespace sorvane::win32
