// Stepping through a folder of 24-megapixel camera pictures: the time from
// changing the current picture to a painted preview pane, beside the naive
// path (full decode, then a smooth down-scale) and the JPEG decoder alone at
// its smallest reduced size, which is near the limit of what any path can
// do. Also the peak memory of the process while stepping.
//
//   preview_bench [files] [width height]   (defaults: 50 files, 1500 x 1000)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QWindow>

#include "display/PreviewPaintBox.h"
#include "display/core/ComposePicture.h"
#include "display/core/FitRule.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kQuality = 90;
constexpr unsigned kWriterThreads = 4;

// Something like a landscape photograph: a sky gradient, rolling ground
// with texture, a few hard edges, and sensor noise, so that the files are
// as large as a camera's (about 8 to 12 MB at quality 90).
QImage cameraLikePicture(int seed) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::uint32_t noise = 2463534242U + static_cast<std::uint32_t>(seed) * 7919U;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = static_cast<double>(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            const double u = static_cast<double>(x) / kWidth;
            const double horizon = 0.45 + 0.08 * std::sin(u * 9.0 + seed) + 0.03 * std::sin(u * 41.0);
            double r, g, b;
            if (v < horizon) {
                r = 90 + 100 * v;
                g = 140 + 80 * v;
                b = 230 - 40 * v;
            } else {
                const double texture = 25 * std::sin(x * 0.37 + y * 0.131) * std::sin(y * 0.71 - x * 0.213);
                r = 70 + 60 * u + texture;
                g = 110 + 40 * (1 - v) + texture;
                b = 50 + 30 * u;
                if (((x / 300) + (y / 200) + seed) % 7 == 0) r = g = b = 200 + texture;  // buildings
            }
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int n = static_cast<int>(noise % 25) - 12;
            auto channel = [n](double c) { return std::clamp(static_cast<int>(c) + n, 0, 255); };
            line[x] = qRgb(channel(r), channel(g), channel(b));
        }
    }
    return image;
}

std::vector<std::string> writePictures(const std::string& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%04d.JPG", i + 1);
        paths.push_back(folder + name);
    }
    std::vector<std::thread> writers;
    for (unsigned t = 0; t < kWriterThreads; ++t) {
        writers.emplace_back([&, t] {
            for (std::size_t i = t; i < paths.size(); i += kWriterThreads) {
                QImageWriter writer(QString::fromStdString(paths[i]), "jpeg");
                writer.setQuality(kQuality);
                writer.write(cameraLikePicture(static_cast<int>(i)));
            }
        });
    }
    for (auto& writer : writers) writer.join();
    return paths;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
    return -1;
}

// Starts a new peak: from now on VmHWM counts from the current size.
bool resetPeakMemory() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return static_cast<bool>(clearRefs.flush());
}

double stepPreview(const std::vector<std::string>& paths, QSize pane) {
    std::string CurrentPicture;
    sorvane::PreviewPaintBox box([&] { return CurrentPicture; }, pane.expandedTo(QSize(1920, 1080)));
    box.resize(pane);
    box.show();
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while ((box.windowHandle() == nullptr || !box.windowHandle()->isExposed()) && Clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::vector<double> times;
    for (const std::string& path : paths)
        times.push_back(millisecondsOf([&] {
            CurrentPicture = path;
            box.repaintNow();
        }));
    return median(times);
}

QSize fittedSize(QSize picture, QSize pane) {
    const sorvane::DrawRect fit = sorvane::fitToPane(picture, pane);
    return {static_cast<int>(std::ceil(fit.width)), static_cast<int>(std::ceil(fit.height))};
}

double naivePath(const std::vector<std::string>& paths, QSize pane) {
    std::vector<double> times;
    for (const std::string& path : paths)
        times.push_back(millisecondsOf([&] {
            QImageReader reader(QString::fromStdString(path));
            const QImage full = reader.read();
            const QImage scaled = full.scaled(fittedSize(full.size(), pane), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (scaled.isNull()) std::fprintf(stderr, "naive decode failed: %s\n", path.c_str());
        }));
    return median(times);
}

double smallestReducedDecode(const std::vector<std::string>& paths) {
    std::vector<double> times;
    for (const std::string& path : paths)
        times.push_back(millisecondsOf([&] {
            QImageReader reader(QString::fromStdString(path), "jpeg");
            reader.setScaledSize(reader.size() / 8);
            if (reader.read().isNull()) std::fprintf(stderr, "reduced decode failed: %s\n", path.c_str());
        }));
    return median(times);
}

// How close two pictures of one size are, in dB over the three channels.
double psnr(const QImage& a, const QImage& b) {
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = qRed(p[x]) - qRed(q[x]), dg = qGreen(p[x]) - qGreen(q[x]), db = qBlue(p[x]) - qBlue(q[x]);
            squares += dr * dr + dg * dg + db * db;
        }
    }
    const double mean = squares / (3.0 * a.width() * a.height());
    return mean == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

// The pane as the preview composes it, and the fast (nearest-pixel) scale,
// each against the naive path's smooth scale of the same picture.
void printQuality(const std::string& path, QSize pane) {
    QImage composed(pane, QImage::Format_RGB32);
    sorvane::composeFitted(composed, pane, path);
    const QImage full = QImageReader(QString::fromStdString(path)).read().convertToFormat(QImage::Format_RGB32);
    const QSize fitted = fittedSize(full.size(), pane);
    const QImage smooth = full.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage fast = full.scaled(fitted, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRect drawn(QPoint(0, 0), fitted);
    std::printf("  quality against the naive smooth scale: preview %.1f dB, nearest-pixel scale %.1f dB\n",
                psnr(composed.copy(drawn), smooth), psnr(fast, smooth));
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const QSize pane = argc > 3 ? QSize(std::atoi(argv[2]), std::atoi(argv[3])) : QSize(1500, 1000);

    char folderTemplate[] = "/tmp/sorvane-preview-bench-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr) return 1;
    const std::string folder = folderTemplate;
    std::printf("writing %d pictures of %d x %d at quality %d to %s\n", count, kWidth, kHeight, kQuality,
                folder.c_str());
    std::vector<std::string> paths;
    const double writing = millisecondsOf([&] { paths = writePictures(folder, count); });
    std::printf("  written in %.1f s\n", writing / 1000);

    const bool peakReset = resetPeakMemory();
    const long rssBefore = statusKilobytes("VmRSS:");
    std::vector<QSize> panes{pane};
    if (pane != QSize(372, 415)) panes.emplace_back(372, 415);
    std::vector<double> previews;
    for (QSize each : panes) previews.push_back(stepPreview(paths, each));
    const long peak = statusKilobytes("VmHWM:");
    const double limit = smallestReducedDecode(paths);

    for (std::size_t i = 0; i < panes.size(); ++i) {
        const double naive = naivePath(paths, panes[i]);
        std::printf("pane %d x %d, %d pictures, medians:\n", panes[i].width(), panes[i].height(), count);
        std::printf("  change of picture to painted pane  %8.1f ms\n", previews[i]);
        std::printf("  naive: full decode + smooth scale  %8.1f ms\n", naive);
        std::printf("  JPEG decoder alone at 1/8 size     %8.1f ms\n", limit);
        std::printf("  preview / naive                    %8.2f   (target <= 0.60)\n", previews[i] / naive);
        std::printf("  preview / 1/8 decode               %8.2f\n", previews[i] / limit);
        printQuality(paths.front(), panes[i]);
    }
    std::printf("peak memory while stepping: %.1f MB (%s; %.1f MB before stepping; target < 200 MB)\n",
                peak / 1024.0, peakReset ? "peak reset after writing" : "peak NOT reset, includes writing",
                rssBefore / 1024.0);

    if (std::getenv("SORVANE_BENCH_KEEP") == nullptr)
        for (const std::string& path : paths) std::remove(path.c_str());
    ::rmdir(folder.c_str());  // fails, harmlessly, when the pictures are kept
    return 0;
}
