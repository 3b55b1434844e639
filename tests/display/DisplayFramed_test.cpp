// The preview pane and the viewer on a real X server under a window
// manager: what the window system shows of them, native caption included.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "display/PreviewPaintBox.h"
#include "display/Viewer.h"
#include "tests/display/TestPictures.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ScreenArea.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);

// A text property of a native window, read by a connection of its own as
// any other client of the server reads it; `found` tells whether it is set.
std::string windowProperty(WId window, const char* name, bool& found) {
    std::string value;
    found = false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        auto atomCookie =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
        if (atom != nullptr) {
            auto cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window), atom->atom,
                                           XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
            xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
            if (reply != nullptr && reply->type != XCB_ATOM_NONE) {
                found = true;
                value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            }
            std::free(reply);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return value;
}

class DisplayOnXClient : public testing::Test {
protected:
    void SetUp() override { SORVANE_ONLY_AS_CLIENT_OF_PRIVATE_DISPLAY(); }

    // Shown, framed by the window manager and on the screen.
    static void waitShown(QWidget& window) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().size() != window.size(); }, 10000))
            << "the window manager put no frame around the window";
    }

    std::string redPicture(int width, int height) {
        return tree.writeFile("red.png", test::encodeImage(test::solidImage(width, height, Qt::red), "png"));
    }

    test::TempTree tree;
};

// Whether `at` on the screen comes to show `colour` within a few seconds.
bool screenComesToShow(QPoint at, QRgb colour) {
    QRgb seen = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            seen = test::screenArea(QRect(at, QSize(1, 1))).pixel(0, 0);
            return seen == colour;
        },
        10000);
    if (!shown) std::fprintf(stderr, "screen at %d,%d shows %08x\n", at.x(), at.y(), seen);
    return shown;
}

TEST_F(DisplayOnXClient, ViewerCaptionIsEmptyForAnEmptyPathAndThePathOtherwise) {
    QWidget mainWindow;
    mainWindow.resize(500, 400);
    mainWindow.show();
    TForm2 viewer(&mainWindow);
    viewer.ShowPicture("");
    waitShown(viewer);
    bool found = false;
    auto caption = [&](const char* property) { return windowProperty(viewer.winId(), property, found); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return caption("_NET_WM_NAME").empty(); }, 10000))
        << "caption \"" << caption("_NET_WM_NAME") << "\"";
    EXPECT_EQ(caption("WM_NAME"), "");

    const std::string path = redPicture(20, 20);
    viewer.ShowPicture(path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return caption("_NET_WM_NAME") == path; }, 10000))
        << "caption \"" << caption("_NET_WM_NAME") << "\"";

    viewer.ShowPicture(tree.path("missing.png"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return caption("_NET_WM_NAME").empty() && found; }, 10000))
        << "caption \"" << caption("_NET_WM_NAME") << "\"";
}

// One of the two panes that show a picture, in its own window.
struct PaneCase {
    const char* name;
    // Shows the picture at `path` in a new window, `owner` or one that it
    // owns; gives that window and the pane.
    std::function<QWidget*(const std::string& path, QWidget& owner, QWidget*& pane)> show;
    bool minimise;  // else covered by another window and uncovered
};

void PrintTo(const PaneCase& c, std::ostream* out) { *out << c.name; }

QWidget* showPreview(const std::string& path, QWidget& owner, QWidget*& pane) {
    auto* box = new PreviewPaintBox([path] { return path; }, QSize(800, 600), &owner);
    auto* layout = new QVBoxLayout(&owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    owner.resize(300, 200);
    owner.show();
    pane = box;
    return &owner;
}

QWidget* showViewer(const std::string& path, QWidget& owner, QWidget*& pane) {
    owner.resize(500, 400);
    owner.show();
    auto* viewer = new TForm2(&owner);
    viewer->ShowPicture(path);
    pane = viewer->findChild<QScrollArea*>()->widget();
    return viewer;
}

class PaneRepaintTest : public DisplayOnXClient, public testing::WithParamInterface<PaneCase> {};

// The picture's file is deleted while it is shown; the next time the window
// system asks for the pane, the paint reads the file again and finds none.
TEST_P(PaneRepaintTest, ShowsWhiteAfterTheFileWentAndTheWindowCameBack) {
    const PaneCase& c = GetParam();
    const std::string path = redPicture(1000, 1000);
    QWidget owner;
    QWidget* pane = nullptr;
    QWidget* window = c.show(path, owner, pane);
    ASSERT_NO_FATAL_FAILURE(waitShown(*window));
    // Settled: the viewer takes its outer size once framed, and the paints
    // that follow from it are done before the file goes.
    if (window != &owner) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->frameGeometry().size() == QSize(362, 386); }, 10000));
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QPoint at = pane->mapToGlobal(QPoint(40, 30));
    ASSERT_TRUE(screenComesToShow(at, kRed));
    ASSERT_EQ(std::remove(path.c_str()), 0);

    if (c.minimise) {
        window->showMinimized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->windowHandle()->isExposed(); }, 10000));
        window->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    } else {
        QWidget cover(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        cover.setPalette(QPalette(Qt::blue));
        cover.setAutoFillBackground(true);
        cover.setGeometry(QRect(at - QPoint(20, 20), QSize(60, 60)));
        cover.show();
        ASSERT_TRUE(screenComesToShow(at, kBlue));
        cover.hide();
    }
    EXPECT_TRUE(screenComesToShow(at, kWhite));
}

INSTANTIATE_TEST_SUITE_P(Panes, PaneRepaintTest,
                         testing::Values(PaneCase{"PreviewUncovered", showPreview, false},
                                         PaneCase{"PreviewRestored", showPreview, true},
                                         PaneCase{"ViewerUncovered", showViewer, false},
                                         PaneCase{"ViewerRestored", showViewer, true}),
                         [](const testing::TestParamInfo<PaneCase>& param) {
                             return std::string(param.param.name);
                         });

class DisplayOnXServer : public test::UnderOpenbox {};

TEST_F(DisplayOnXServer, PanesAndCaptionsAsTheWindowSystemShowsThem) {
    runClient("DisplayOnXClient.*:Panes/PaneRepaintTest.*");
}

}  // namespace
}  // namespace sorvane
