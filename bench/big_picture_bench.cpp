// The memory and time a huge picture costs the preview, per format: each
// decode runs in a process of its own, which reports its peak resident
// memory. Beside the preview's path (LoadRasterPicture + decodeScaled at the
// fit size of a 1500 x 1000 pane), in the same run: the naive path, the
// whole picture decoded by Qt and then scaled smoothly.
//
//   big_picture_bench [width height]   (default 15000 x 16000)

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gif_lib.h>

#include "display/core/RasterPicture.h"
#include "display/rules/FitRule.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPaneWidth = 1500;
constexpr int kPaneHeight = 1000;
constexpr double kTargetMegabytes = 200;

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

// The process's own peak resident memory (VmHWM: unlike ru_maxrss it
// starts afresh with the program, not with the process that forked it).
double peakMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// In the child: decodes `path` one way and prints "milliseconds megabytes".
int decodeOnce(const QString& path, const QString& way) {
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--decode") return decodeOnce(args[2], args[3]);
    const int width = args.size() >= 3 ? args[1].toInt() : 15000;
    const int height = args.size() >= 3 ? args[2].toInt() : 16000;

    QTemporaryDir folder;
    std::printf("A %d x %d picture, shown in a %d x %d pane; each decode in a process of its own\n", width,
                height, kPaneWidth, kPaneHeight);
    std::printf("%-6s %10s %12s %10s %12s %8s  %s\n", "format", "preview ms", "preview MB", "naive ms",
                "naive MB", "MB ratio", "target");
    std::vector<std::pair<QString, QString>> files;
    {
        const QImage image = picture(width, height);
        for (const char* format : {"png", "tiff", "webp", "gif", "bmp"}) {
            const QString path = folder.filePath(QString("picture.") + format);
            const bool written = std::string(format) == "gif" ? writeGif(image, path)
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
        std::printf("%-6s %10.0f %12.1f %10.0f %12.1f %8.2f  peak <= %.0f MB: %s\n", qPrintable(format),
                    preview.ms, preview.megabytes, naive.ms, naive.megabytes,
                    naive.megabytes > 0 ? preview.megabytes / naive.megabytes : 0.0, kTargetMegabytes,
                    !preview.ok                             ? "not shown"
                    : preview.megabytes <= kTargetMegabytes ? "met"
                                                            : "missed");
    }
    return 0;
}
