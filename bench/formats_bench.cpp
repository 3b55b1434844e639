// The formats that codec libraries decode, drawn into a 1500 x 1000 pane: a
// 24-megapixel DNG with a full-size JPEG preview, a 12-megapixel HEIC and
// AVIF and a 24-megapixel JPEG XL. For each, in one run: the program's path
// (the file opened, decoded at the drawn size as far as its codec allows,
// converted to sRGB, drawn), and the naive path (the codec's own decode at
// full size, then a smooth scale), as the median of 5 runs each, and the
// peak memory of a process that does each once. Then what converting a
// drawn picture from Display P3 to sRGB costs.
//
//   formats_bench        (needs heif-enc, avifenc and cjxl)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "display/core/ComposePicture.h"
#include "display/core/PictureColours.h"
#include "display/core/RasterPicture.h"
#include "display/rules/FitRule.h"
#include "platform/Application.h"
#include "tests/display/ColourProfileFiles.h"
#include "tests/display/DngFile.h"

namespace {

using Clock = std::chrono::steady_clock;
const QSize kPane(1500, 1000);
constexpr int kRuns = 5;

// A landscape-like picture with texture and noise, so that files are as
// large as a camera's.
QImage cameraLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t noise = 2463534242U;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const double texture = 25 * std::sin(x * 0.37 + y * 0.131) * std::sin(y * 0.71 - x * 0.213);
            const bool sky = v < 0.45 + 0.08 * std::sin(u * 9.0);
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int n = static_cast<int>(noise % 25) - 12;
            auto channel = [n](double c) { return std::clamp(static_cast<int>(c) + n, 0, 255); };
            line[x] = sky ? qRgb(channel(90 + 100 * v), channel(140 + 80 * v), channel(230 - 40 * v))
                          : qRgb(channel(70 + 60 * u + texture), channel(110 + 40 * (1 - v) + texture),
                                 channel(50 + 30 * u));
        }
    }
    return image;
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The program's path: what the preview pane does.
void programPath(const std::string& path) {
    QImage buffer(kPane, QImage::Format_RGB32);
    sorvane::composeFitted(buffer, kPane, path);
}

// The naive path: the whole picture at its own size, then a smooth scale to
// the pane's fit.
void naivePath(const std::string& path) {
    const sorvane::RasterPicture picture = sorvane::LoadRasterPicture(path);
    if (!picture.isRaster()) return;
    const QImage whole = picture.decodeRegion(QRect(QPoint(0, 0), picture.size()));
    const sorvane::DrawRect fit = sorvane::fitToPane({picture.size().width(), picture.size().height()},
                                                     {kPane.width(), kPane.height()});
    const QImage scaled =
        whole.scaled(static_cast<int>(std::ceil(fit.width)), static_cast<int>(std::ceil(fit.height)),
                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage buffer(kPane, QImage::Format_RGB32);
    buffer.fill(Qt::white);
    QPainter(&buffer).drawImage(0, 0, scaled);
}

double medianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The peak memory, in MB, of this program run again to do `mode` once on
// `path`.
double peakMegabytes(const char* self, const char* mode, const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(self, self, mode, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Fixture {
    const char* name;
    std::string path;
    // Whether the format has a reduced-size or embedded path (target 0.6 of
    // the naive path) or not (target 1.0).
    bool reduced;
};

}  // namespace

int main(int argc, char** argv) {
    // As the program starts.
    sorvane::platform::ShareHeapsAmongThreads();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3) {
        const std::string mode = argv[1];
        (mode == "--program" ? programPath : naivePath)(argv[2]);
        return 0;
    }

    QTemporaryDir dir;
    const QString root = dir.path();
    std::printf("writing the pictures...\n");
    const QImage twelve = cameraLike(4000, 3000);
    const QImage twentyFour = cameraLike(6000, 4000);
    twelve.save(root + "/12.png");
    twentyFour.save(root + "/24.png");

    std::vector<Fixture> fixtures;
    sorvane::test::DngContents dng;
    dng.rawWidth = 6000;
    dng.rawHeight = 4000;
    dng.thumbnailWidth = 160;
    dng.thumbnailHeight = 120;
    QByteArray preview;
    {
        QBuffer buffer(&preview);
        buffer.open(QIODevice::WriteOnly);
        twentyFour.save(&buffer, "jpeg", 90);
    }
    dng.previewJpeg = preview.toStdString();
    dng.previewWidth = 6000;
    dng.previewHeight = 4000;
    if (sorvane::test::writeDng((root + "/24.dng").toStdString(), dng))
        fixtures.push_back({"DNG 24 MP, JPEG preview", (root + "/24.dng").toStdString(), true});
    if (run("heif-enc", {"-q", "80", root + "/12.png", "-o", root + "/12.heic"}))
        fixtures.push_back({"HEIC 12 MP", (root + "/12.heic").toStdString(), false});
    if (run("avifenc",
            {"-s", "8", "-j", "6", "--min", "20", "--max", "30", root + "/12.png", root + "/12.avif"}))
        fixtures.push_back({"AVIF 12 MP", (root + "/12.avif").toStdString(), false});
    if (run("cjxl", {"-e", "3", "-d", "1.5", root + "/24.png", root + "/24.jxl"}))
        fixtures.push_back({"JPEG XL 24 MP", (root + "/24.jxl").toStdString(), false});

    std::printf("\n%-26s %12s %12s %7s %7s %14s %14s\n", "format", "program ms", "naive ms", "ratio",
                "target", "program MB", "naive MB");
    for (const Fixture& f : fixtures) {
        programPath(f.path);  // the codec libraries load and warm up
        const double program = medianMs([&] { programPath(f.path); });
        const double naive = medianMs([&] { naivePath(f.path); });
        std::printf("%-26s %12.1f %12.1f %7.2f %7s %14.0f %14.0f\n", f.name, program, naive, program / naive,
                    f.reduced ? "<= 0.6" : "<= 1.0", peakMegabytes(argv[0], "--program", f.path),
                    peakMegabytes(argv[0], "--naive", f.path));
    }

    // Colour conversion of a picture as drawn in the pane, against the
    // pane of the first format.
    QImage drawn = twentyFour.scaled(kPane, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawn.setColorSpace(QColorSpace::DisplayP3);
    const double colour = medianMs([&] { const QImage converted = sorvane::inSrgb(drawn); });
    // A profile of lookup tables goes to Little CMS: the first picture
    // builds the transform, the next ones reuse it.
    drawn.setColorSpace(
        QColorSpace::fromIccProfile(QByteArray::fromStdString(sorvane::test::adobeRgbTableProfile())));
    const auto started = std::chrono::steady_clock::now();
    { const QImage converted = sorvane::inSrgb(drawn); }
    const double firstTable =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const double table = medianMs([&] { const QImage converted = sorvane::inSrgb(drawn); });
    if (!fixtures.empty()) {
        const double pane = medianMs([&] { programPath(fixtures.front().path); });
        std::printf("\nDisplay P3 to sRGB at 1500 x 1000: %.1f ms, %.0f%% of the %s pane (target: <= 10%%)\n",
                    colour, 100.0 * colour / pane, fixtures.front().name);
        std::printf(
            "Lookup-table profile to sRGB at 1500 x 1000: %.1f ms, the first %.1f ms, %.0f%% of the pane "
            "(target: <= 10%%)\n",
            table, firstTable, 100.0 * table / pane);
    }
    return 0;
}
