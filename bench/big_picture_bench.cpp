// The memory and time a huge picture costs the preview, per format: each
// decode runs in a process of its own, which reports its peak resident
// memory. Beside the preview's path (LoadRasterPicture + decodeScaled at the
// fit size of a 1500 x 1000 pane), in the same run: the naive path, the
// whole picture decoded by Qt and then scaled smoothly; and the real preview
// pane showing the picture, whose event loop is timed at every turn while
// the picture decodes on the pane's workers.
//
//   big_picture_bench [width height]   (default 15000 x 16000)

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <gif_lib.h>
#include <webp/encode.h>

#include "display/PreviewPaintBox.h"
#include "display/core/RasterPicture.h"
#include "display/rules/FitRule.h"
#include "platform/Application.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPaneWidth = 1500;
constexpr int kPaneHeight = 1000;
constexpr double kTargetMegabytes = 200;
constexpr double kTargetStallMs = 16;

// A picture with a little of everything a reduction meets, a few hundred
// megabytes in memory; made once and written in each format.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, ((x / 97) ^ (y / 89)) % 2 == 0 ? 40 : 200);
    }
    return image;
}

// A GIF of the picture's colours in a 6 x 6 x 6 cube (Qt writes no GIF).
bool writeGif(const QImage& image, const QString& path) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (gif == nullptr) return false;
    ColorMapObject* cube = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 216; ++i)
        cube->Colors[i] =
            GifColorType{static_cast<GifByteType>(i / 36 * 51), static_cast<GifByteType>(i / 6 % 6 * 51),
                         static_cast<GifByteType>(i % 6 * 51)};
    bool written = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, cube) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width()));
    for (int y = 0; y < image.height() && written; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            auto level = [](int value) { return (value + 25) / 51; };
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
                level(qRed(pixels[x])) * 36 + level(qGreen(pixels[x])) * 6 + level(qBlue(pixels[x])));
        }
        written = EGifPutLine(gif, line.data(), image.width()) == GIF_OK;
    }
    GifFreeMapObject(cube);
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

// A lossy WebP. Qt's writer fails on pictures this large: the modes of a
// million macroblocks overflow the first partition unless they are kept
// simple (one segment, the partition limit, which libwebp's quickest
// method does not honour). Lossless WebP has no such limit, but libwebp
// holds a lossless picture whole while it decodes, whatever the scale.
bool writeWebp(const QImage& image, const QString& path) {
    WebPConfig config;
    WebPPicture picture;
    if (WebPConfigInit(&config) == 0 || WebPPictureInit(&picture) == 0) return false;
    config.method = 2;
    config.quality = 80;
    config.segments = 1;
    config.partition_limit = 100;
    picture.width = image.width();
    picture.height = image.height();
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    WebPMemoryWriter output;
    WebPMemoryWriterInit(&output);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &output;
    const bool encoded =
        WebPPictureImportBGRA(&picture, argb.constBits(), static_cast<int>(argb.bytesPerLine())) != 0 &&
        WebPEncode(&config, &picture) != 0;
    WebPPictureFree(&picture);
    QFile file(path);
    const bool written = encoded && file.open(QIODevice::WriteOnly) &&
                         file.write(reinterpret_cast<const char*>(output.mem),
                                    static_cast<qint64>(output.size)) == static_cast<qint64>(output.size);
    WebPMemoryWriterClear(&output);
    return written;
}

// The process's own peak resident memory (VmHWM: unlike ru_maxrss it
// starts afresh with the program, not with the process that forked it).
double peakMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// In the child: the preview pane shows `path`; prints the longest turn of
// the event loop from the first paint to the pane showing the picture, and
// the peak memory.
int showInPane(const QString& path) {
    std::string bytes = QFile::encodeName(path).toStdString();
    sorvane::PreviewPaintBox box([&] { return bytes; }, QSize(kPaneWidth, kPaneHeight));
    box.resize(kPaneWidth, kPaneHeight);
    box.show();
    const auto deadline = Clock::now() + std::chrono::minutes(5);
    while (!box.windowHandle()->isExposed() && Clock::now() < deadline) QCoreApplication::processEvents();
    box.repaintNow();
    if (!box.waitsForDecode()) return 4;  // shown before it was ever decoded
    auto longest = Clock::duration::zero();
    while (box.waitsForDecode() && Clock::now() < deadline) {
        const auto start = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        box.repaintNow();
        longest = std::max(longest, Clock::now() - start);
    }
    if (box.waitsForDecode()) return 3;
    // The picture has no white; a pane left white did not show it.
    if (box.grab().toImage().pixel(kPaneWidth / 2, kPaneHeight / 2) == qRgb(255, 255, 255)) return 5;
    std::printf("%.1f %.1f\n", std::chrono::duration<double, std::milli>(longest).count(), peakMegabytes());
    return 0;
}

// In the child: decodes `path` one way and prints "milliseconds megabytes".
int decodeOnce(const QString& path, const QString& way) {
    if (way == "pane") return showInPane(path);
    const auto start = Clock::now();
    QImage shown;
    if (way == "preview") {
        const sorvane::RasterPicture picture =
            sorvane::LoadRasterPicture(QFile::encodeName(path).toStdString());
        if (!picture.isRaster()) return 2;
        const sorvane::DrawRect fit =
            sorvane::fitToPane({picture.size().width(), picture.size().height()}, {kPaneWidth, kPaneHeight});
        shown = picture.decodeScaled(
            QSize(static_cast<int>(std::lround(fit.width)), static_cast<int>(std::lround(fit.height))));
    } else {
        QImageReader::setAllocationLimit(4096);
        QImageReader reader(path);
        const QImage whole = reader.read();
        const sorvane::DrawRect fit =
            sorvane::fitToPane({whole.width(), whole.height()}, {kPaneWidth, kPaneHeight});
        shown =
            whole.scaled(static_cast<int>(std::lround(fit.width)), static_cast<int>(std::lround(fit.height)),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (shown.isNull()) return 3;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%.0f %.1f\n", ms, peakMegabytes());
    return 0;
}

struct Figures {
    bool ok = false;
    double ms = 0;
    double megabytes = 0;
};

Figures inChild(const QString& path, const QString& way) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--decode", path, way});
    Figures figures;
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return figures;
    figures.ok = std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &figures.ms,
                             &figures.megabytes) == 2;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program starts.
    sorvane::platform::ShareHeapsAmongThreads();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--decode") return decodeOnce(args[2], args[3]);
    const int width = args.size() >= 3 ? args[1].toInt() : 15000;
    const int height = args.size() >= 3 ? args[2].toInt() : 16000;

    QTemporaryDir folder;
    std::printf("A %d x %d picture, shown in a %d x %d pane; each decode in a process of its own\n", width,
                height, kPaneWidth, kPaneHeight);
    std::printf("%-6s %10s %12s %10s %12s %8s %9s %8s  %s\n", "format", "preview ms", "preview MB",
                "naive ms", "naive MB", "MB ratio", "stall ms", "pane MB", "targets");
    std::vector<std::pair<QString, QString>> files;
    {
        const QImage image = picture(width, height);
        for (const char* format : {"png", "tiff", "webp", "gif", "bmp"}) {
            const QString path = folder.filePath(QString("picture.") + format);
            const std::string name(format);
            const bool written = name == "gif"    ? writeGif(image, path)
                                 : name == "webp" ? writeWebp(image, path)
                                                  : QImageWriter(path, format).write(image);
            if (written)
                files.emplace_back(format, path);
            else
                std::printf("%-6s could not be written\n", format);
        }
    }
    for (const auto& [format, path] : files) {
        const Figures preview = inChild(path, "preview");
        const Figures naive = inChild(path, "naive");
        // For the pane, "ms" is the longest stall of its event loop.
        const Figures pane = inChild(path, "pane");
        const bool met = preview.ok && pane.ok && preview.megabytes <= kTargetMegabytes &&
                         pane.megabytes <= kTargetMegabytes && pane.ms <= kTargetStallMs;
        std::printf(
            "%-6s %10.0f %12.1f %10.0f %12.1f %8.2f %9.1f %8.1f  peak <= %.0f MB, stall <= %.0f ms: %s\n",
            qPrintable(format), preview.ms, preview.megabytes, naive.ms, naive.megabytes,
            naive.megabytes > 0 ? preview.megabytes / naive.megabytes : 0.0, pane.ms, pane.megabytes,
            kTargetMegabytes, kTargetStallMs,
            !preview.ok || !pane.ok ? "not shown"
            : met                   ? "met"
                                    : "missed");
    }
    return 0;
}
