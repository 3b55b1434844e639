// Stepping through a folder of 24-megapixel camera pictures. The real main
// window, on an offscreen screen sized so that its preview pane is about
// 1500 x 1000, gets Down presses in its file list; each is timed from the
// key press until the pane is painted with the new picture, once resting
// 0.3 s on each picture (the next is decoded ahead meanwhile), once pressing
// again right after each paint, and once as a key repeat of 30 presses a
// second (the longest turn of the event loop, the last press to its picture
// painted). Beside it, in the same run: the JPEG decoder alone at the fitted
// size and at its smallest reduced size, the naive path (full decode, then a
// smooth down-scale), the preview pane alone at a chosen size and at
// 372 x 415 with the cost of a paint of a picture already decoded, the peak
// memory of the process while stepping, and the preview's quality against
// the naive path.
//
//   preview_bench [files] [width height]   (defaults: 50 files, 1500 x 1000)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include "display/PreviewPaintBox.h"
#include "display/core/ComposePicture.h"
#include "display/rules/FitRule.h"
#include "platform/Application.h"
#include "ui/Main.h"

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
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
    return -1;
}

// Starts a new peak: from now on VmHWM counts from the current size.
bool resetPeakMemory() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    return static_cast<bool>(clearRefs.flush());
}

// Lets events run until `done` holds or five seconds have passed.
bool waitFor(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done() && Clock::now() < deadline) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Counts the paints that a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A key press and release where the program's focus is, as the window
// system delivers them (menu shortcuts first).
void pressKey(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// Shows the main window maximised and moves the keys to its file list with
// Right, as a user starts culling; false when the window never gets there.
bool showOnTheFileList(sorvane::TForm1& form) {
    form.showMaximized();
    form.activateWindow();
    if (!waitFor([] { return QApplication::focusWidget() != nullptr; })) return false;
    pressKey(Qt::Key_Right);
    return waitFor([&] { return QApplication::focusWidget() == form.ListFile; });
}

struct WindowRun {
    QSize pane;
    std::vector<double> times;  // key press to the pane painted with the picture
    int unpainted = 0;          // presses after which the picture never came
};

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

// Lets events run until the pane has been painted since `before` paints and
// shows its current picture, waiting for no decode.
bool waitPainted(sorvane::PreviewPaintBox& box, const PaintCounter& counter, int before) {
    return waitFor([&] { return counter.paints > before && !box.waitsForDecode(); });
}

// Lets events run for `milliseconds`: the pictures ahead decode meanwhile.
void rest(int milliseconds) {
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The main window starts in the Documents folder, whose one subfolder holds
// the pictures; Right moves to the file list, then each Down selects the
// next picture. Each is timed from the press until the pane is painted
// with that picture; with `restMs`, the window then rests that long on it.
WindowRun stepMainWindow(const std::vector<std::string>& paths, int restMs) {
    WindowRun run;
    sorvane::TForm1 form;
    if (!showOnTheFileList(form)) return run;
    if (form.browser().CurrentPicture() != paths.front())
        std::fprintf(stderr, "the first picture is not current\n");
    run.pane = form.PaintBox->size();

    PaintCounter counter(form.PaintBox);
    waitPainted(*form.PaintBox, counter, -1);
    if (restMs > 0) rest(restMs);
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const int before = counter.paints;
        const auto start = Clock::now();
        pressKey(Qt::Key_Down);
        const bool painted = waitPainted(*form.PaintBox, counter, before);
        run.times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!painted || form.browser().CurrentPicture() != paths[i]) ++run.unpainted;
        if (restMs > 0) rest(restMs);
    }
    return run;
}

struct RepeatRun {
    int presses = 0;
    double longestStall = 0;  // the longest the event loop was kept from turning
    double lastPaint = 0;     // from the last press to the pane painted with its picture
};

// Down held at 30 presses a second for 3 s: every press and every turn of
// the event loop is timed, and the last picture's paint after the last press.
RepeatRun keyRepeat(const std::vector<std::string>& paths) {
    RepeatRun run;
    sorvane::TForm1 form;
    if (!showOnTheFileList(form)) return run;
    PaintCounter counter(form.PaintBox);
    waitPainted(*form.PaintBox, counter, -1);
    rest(300);

    const auto period = std::chrono::microseconds(1'000'000 / 30);
    const auto end = Clock::now() + std::chrono::seconds(3);
    auto next = Clock::now();
    auto lastPress = next;
    auto longest = Clock::duration::zero();
    while (Clock::now() < end && run.presses + 1 < static_cast<int>(paths.size())) {
        const auto start = Clock::now();
        if (start >= next) {
            pressKey(Qt::Key_Down);
            ++run.presses;
            lastPress = start;
            next += period;
        } else {
            QCoreApplication::processEvents();
        }
        longest = std::max(longest, Clock::now() - start);
    }
    const int before = counter.paints;
    waitFor([&] { return counter.paints > before || !form.PaintBox->waitsForDecode(); });
    waitPainted(*form.PaintBox, counter, -1);
    run.lastPaint = std::chrono::duration<double, std::milli>(Clock::now() - lastPress).count();
    run.longestStall = std::chrono::duration<double, std::milli>(longest).count();
    if (form.browser().CurrentPicture() != paths[static_cast<std::size_t>(run.presses)])
        std::fprintf(stderr, "key repeat: the last picture is not current\n");
    return run;
}

struct DeleteRun {
    std::vector<double> total;  // Yes to the move done and the next picture painted
    std::vector<double> paint;  // a paint of the next picture, as the one after the move
    int ready = 0;              // next pictures that were decoded ahead by then
    int unpainted = 0;
};

// Delete on the file list, and Yes a little later, as a user answers: the
// picture moves to the trash of the bench's home and the next row's picture
// (decoded ahead meanwhile) is painted.
DeleteRun deleteAndYes(const std::vector<std::string>& paths, int deletions) {
    DeleteRun run;
    sorvane::TForm1 form;
    if (!showOnTheFileList(form)) return run;
    PaintCounter counter(form.PaintBox);
    waitPainted(*form.PaintBox, counter, -1);
    for (int i = 0; i < deletions && i + 1 < static_cast<int>(paths.size()); ++i) {
        rest(300);
        Clock::time_point yes;
        // The question is a modal box with its own event loop: it is answered
        // from there, after the time a user takes to read it.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) return;
            answer.stop();
            rest(200);
            yes = Clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
            QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &release);
        });
        answer.start(5);
        const int before = counter.paints;
        // Returns once the move is done, the next row selected and painted.
        pressKey(Qt::Key_Delete);
        if (!form.PaintBox->waitsForDecode()) ++run.ready;
        const bool painted = waitPainted(*form.PaintBox, counter, before);
        run.total.push_back(std::chrono::duration<double, std::milli>(Clock::now() - yes).count());
        run.paint.push_back(millisecondsOf([&] { form.PaintBox->repaint(); }));
        if (!painted || form.browser().CurrentPicture() != paths[static_cast<std::size_t>(i) + 1])
            ++run.unpainted;
    }
    return run;
}

struct PreviewRun {
    double change = 0;  // new picture to painted pane, nothing decoded ahead
    double hit = 0;     // a paint of the picture already decoded
};

PreviewRun stepPreview(const std::vector<std::string>& paths, QSize pane) {
    std::string CurrentPicture;
    sorvane::PreviewPaintBox box([&] { return CurrentPicture; }, pane.expandedTo(QSize(1920, 1080)));
    box.resize(pane);
    box.show();
    waitFor([&] { return box.windowHandle() != nullptr && box.windowHandle()->isExposed(); });
    PaintCounter counter(&box);
    std::vector<double> changes, hits;
    for (const std::string& path : paths) {
        changes.push_back(millisecondsOf([&] {
            CurrentPicture = path;
            const int before = counter.paints;
            box.repaintNow();
            waitPainted(box, counter, before);
        }));
        hits.push_back(millisecondsOf([&] { box.repaintNow(); }));
    }
    return {median(changes), median(hits)};
}

QSize fittedSize(QSize picture, QSize pane) {
    const sorvane::DrawRect fit =
        sorvane::fitToPane({picture.width(), picture.height()}, {pane.width(), pane.height()});
    return {static_cast<int>(std::ceil(fit.width)), static_cast<int>(std::ceil(fit.height))};
}

double naivePath(const std::vector<std::string>& paths, QSize pane) {
    std::vector<double> times;
    for (const std::string& path : paths)
        times.push_back(millisecondsOf([&] {
            QImageReader reader(QString::fromStdString(path));
            const QImage full = reader.read();
            const QImage scaled =
                full.scaled(fittedSize(full.size(), pane), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

// The JPEG decoder alone, asked for the fitted size as the preview asks:
// reduced-size decoding and the smooth scale that finishes it.
double fittedDecode(const std::vector<std::string>& paths, QSize pane) {
    std::vector<double> times;
    for (const std::string& path : paths)
        times.push_back(millisecondsOf([&] {
            QImageReader reader(QString::fromStdString(path), "jpeg");
            reader.setQuality(75);
            reader.setScaledSize(fittedSize(reader.size(), pane));
            if (reader.read().isNull()) std::fprintf(stderr, "fitted decode failed: %s\n", path.c_str());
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
            const int dr = qRed(p[x]) - qRed(q[x]), dg = qGreen(p[x]) - qGreen(q[x]),
                      db = qBlue(p[x]) - qBlue(q[x]);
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
    const QImage full =
        QImageReader(QString::fromStdString(path)).read().convertToFormat(QImage::Format_RGB32);
    const QSize fitted = fittedSize(full.size(), pane);
    const QImage smooth = full.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage fast = full.scaled(fitted, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRect drawn(QPoint(0, 0), fitted);
    std::printf("  quality against the naive smooth scale: preview %.1f dB, nearest-pixel scale %.1f dB\n",
                psnr(composed.copy(drawn), smooth), psnr(fast, smooth));
}

// A home of its own whose Documents folder is `documents`, and an offscreen
// screen of `screen` pixels; both before the application starts, since Qt
// and GLib read them once.
void prepareEnvironment(const std::string& root, const std::string& documents, QSize screen, int scale) {
    const std::string home = root + "/home";
    ::mkdir(home.c_str(), 0700);
    ::mkdir((home + "/.config").c_str(), 0700);
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents << "\"\n";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    const std::string config = root + "/screen.json";
    std::ofstream(config) << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": )" << screen.width()
                          << R"(, "height": )" << screen.height() << R"(, "logicalDpi": 96, "dpr": )" << scale
                          << "}]}";
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString("offscreen:configfile=" + config));
}

// The screen that leaves the maximised main window's preview pane about
// `pane`: the two lists of 153 pixels and their splitters beside it, the
// menu bar and the status bar above and below.
QSize screenFor(QSize pane) { return pane + QSize(153 + 5 + 153 + 5 + 4, 41); }

void printRow(const char* what, double milliseconds) {
    std::printf("  %-44s %8.1f ms\n", what, milliseconds);
}

}  // namespace

int main(int argc, char** argv) {
    // As the program starts.
    sorvane::platform::ShareHeapsAmongThreads();
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50;
    const QSize pane = argc > 3 ? QSize(std::atoi(argv[2]), std::atoi(argv[3])) : QSize(1500, 1000);

    char rootTemplate[] = "/tmp/sorvane-preview-bench-XXXXXX";
    if (mkdtemp(rootTemplate) == nullptr) return 1;
    const std::string root = rootTemplate;
    const std::string documents = root + "/Documents";
    const std::string folder = documents + "/shots";
    ::mkdir(documents.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    // SORVANE_BENCH_SCALE=2: a screen scaled by 2, the pane `width` x
    // `height` device pixels (half as many logical ones each way).
    const char* scaleVariable = std::getenv("SORVANE_BENCH_SCALE");
    const int scale = std::max(1, scaleVariable != nullptr ? std::atoi(scaleVariable) : 1);
    prepareEnvironment(root, documents, screenFor(pane / scale), scale);
    QApplication app(argc, argv);

    std::printf("writing %d pictures of %d x %d at quality %d to %s\n", count, kWidth, kHeight, kQuality,
                folder.c_str());
    std::vector<std::string> paths;
    const double writing = millisecondsOf([&] { paths = writePictures(folder, count); });
    std::printf("  written in %.1f s\n", writing / 1000);

    const bool peakReset = resetPeakMemory();
    const long rssBefore = statusKilobytes("VmRSS:");
    const WindowRun rested = stepMainWindow(paths, 300);
    const long windowPeak = statusKilobytes("VmHWM:");
    const WindowRun unrested = stepMainWindow(paths, 0);
    const RepeatRun repeat = keyRepeat(paths);

    std::vector<QSize> panes{pane};
    if (pane != QSize(372, 415)) panes.emplace_back(372, 415);
    std::vector<PreviewRun> previews;
    for (QSize each : panes) previews.push_back(stepPreview(paths, each));
    const double limit = smallestReducedDecode(paths);
    // The preview decodes for the pane's device pixels.
    const double decoder = fittedDecode(paths, rested.pane * scale);

    if (scale > 1) std::printf("screen scaled by %d: the pane sizes below are logical pixels\n", scale);
    std::printf("main window, preview pane %d x %d, %zu Down presses each:\n", rested.pane.width(),
                rested.pane.height(), rested.times.size());
    for (const WindowRun* run : {&rested, &unrested})
        if (run->unpainted > 0) std::printf("  %d presses never painted their picture\n", run->unpainted);
    std::printf("  %-44s %8s %8s   %s\n", "", "measured", "target", "");
    std::printf("  %-44s %8.1f %8.1f ms\n", "after 0.3 s of rest: median", median(rested.times), 16.0);
    std::printf("  %-44s %8.1f %8.1f ms\n", "after 0.3 s of rest: 90th percentile",
                percentile(rested.times, 0.9), 33.0);
    std::printf("  %-44s %8.1f %8.1f ms\n", "without rest: median", median(unrested.times), 1.1 * decoder);
    // Several pictures decode ahead at once, so most presses find theirs
    // done: the mean and the slowest tell what the median hides.
    const double unrestedMean = std::accumulate(unrested.times.begin(), unrested.times.end(), 0.0) /
                                std::max<std::size_t>(1, unrested.times.size());
    std::printf("  %-44s %8.1f %8s ms\n", "without rest: mean", unrestedMean, "");
    std::printf("  %-44s %8.1f %8s ms\n", "without rest: slowest", percentile(unrested.times, 1.0), "");
    std::printf("  %-44s %8.2f %8.2f\n", "without rest / fitted decoder alone",
                median(unrested.times) / decoder, 1.1);
    std::printf("key repeat at 30 a second for 3 s, %d presses:\n", repeat.presses);
    std::printf("  %-44s %8.1f %8.1f ms\n", "longest stall of the event loop", repeat.longestStall, 16.0);
    std::printf("  %-44s %8.1f %8.1f ms\n", "last press to its picture painted", repeat.lastPaint, decoder);
    printRow("JPEG decoder alone at the fitted size", decoder);
    printRow("JPEG decoder alone at 1/8 size", limit);
    printRow("naive: full decode + smooth scale", naivePath(paths, rested.pane * scale));
    std::printf(
        "peak memory while stepping through %d pictures in the window with rests: %.1f MB (%s; %.1f MB "
        "before; target <= 120 MB)\n",
        count, windowPeak / 1024.0,
        peakReset ? "peak reset after writing" : "peak NOT reset, includes writing", rssBefore / 1024.0);

    for (std::size_t i = 0; i < panes.size(); ++i) {
        std::printf("preview pane alone, %d x %d, %d pictures, nothing decoded ahead, medians:\n",
                    panes[i].width(), panes[i].height(), count);
        const double fitted = fittedDecode(paths, panes[i]);
        printRow("change of picture to painted pane", previews[i].change);
        printRow("fitted decoder alone", fitted);
        // What the worker, the hand-over to the window and the paint add.
        printRow("decode done to pane on screen (difference)", previews[i].change - fitted);
        printRow("cache hit: a paint of the picture kept", previews[i].hit);
        printQuality(paths.front(), panes[i]);
    }

    // Last: it moves pictures to the trash.
    const DeleteRun deleted = deleteAndYes(paths, std::min(10, count - 1));
    std::printf("Delete + Yes, %zu times, after 0.3 s on the picture and 0.2 s on the question, medians:\n",
                deleted.total.size());
    if (deleted.unpainted > 0)
        std::printf("  %d deletions never painted the next picture\n", deleted.unpainted);
    std::printf("  next picture decoded ahead by the time of the move: %d of %zu\n", deleted.ready,
                deleted.total.size());
    std::printf("  %-44s %8s %8s   %s\n", "", "measured", "target", "");
    printRow("Yes to the next picture painted, move included", median(deleted.total));
    std::printf("  %-44s %8.1f %8.1f ms\n", "of which the paint of the next picture", median(deleted.paint),
                16.0);

    if (std::getenv("SORVANE_BENCH_KEEP") == nullptr) std::filesystem::remove_all(root);
    return 0;
}
