#include <cstdlib>
#include <string>
#include <vector>

#include <QRect>
#include <QScreen>
#include <QTest>

#undef signals  // GLib's headers use the word as a member name
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "about/Info.h"
#include "about/core/Placement.h"
#include "platform/SystemFigures.h"
#include "tests/support/TempTree.h"

// The about window on a real X server under a window manager that frames
// it. The offscreen platform knows a window's frame before it is shown; an
// X window manager tells it only afterwards, so the test program runs
// itself again there as the window's client.

namespace sorvane {
namespace {

constexpr const char* ClientVariable = "SORVANE_FRAMED_WINDOW_CLIENT";

TEST(InfoFormFramedClient, IsCentredOnTheWorkAreaWithItsFrame) {
    if (!qEnvironmentVariableIsSet(ClientVariable)) GTEST_SKIP() << "runs only as the framed window's client";
    TInfoForm form(nullptr, [] { return platform::StatusSnapshot{}; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().size() != form.size(); }, 10000))
        << "the window manager put no frame around the window";
    QPoint expected;
    auto centred = [&] {
        QRect area = form.screen()->availableGeometry();
        QRect outer = form.frameGeometry();
        Point at = CentredOnWorkArea(outer.width(), outer.height(),
                                     {area.x(), area.y(), area.width(), area.height()});
        expected = QPoint(at.x, at.y);
        return outer.topLeft() == expected;
    };
    EXPECT_TRUE(QTest::qWaitFor(centred, 5000))
        << "frame at " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " size "
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << ", centred at "
        << expected.x() << "," << expected.y();
}

// A private X server on a display of this process's own: the numbers that
// X servers pick for themselves start at :0, where servers that other test
// programs start and stop at the same moment meet.
std::string startXServer(GPid& server) {
    const int first = 1000 + static_cast<int>(::getpid() % 20000);
    for (int number = first; number < first + 10; ++number) {
        std::string display = ":";
        display += std::to_string(number);
        const gchar* argv[] = {"Xvfb", display.c_str(), "-displayfd", "1",          "-nolisten",
                               "tcp",  "-screen",       "0",          "800x600x24", nullptr};
        gint out = -1;
        GPid pid = 0;
        if (!g_spawn_async_with_pipes(
                nullptr, const_cast<gchar**>(argv), nullptr,
                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                         G_SPAWN_STDERR_TO_DEV_NULL),
                nullptr, nullptr, &pid, nullptr, &out, nullptr, nullptr))
            return {};
        // The server writes its display once it takes connections, or
        // nothing when that display is taken.
        GIOChannel* channel = g_io_channel_unix_new(out);
        gchar* line = nullptr;
        g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr);
        g_io_channel_shutdown(channel, FALSE, nullptr);
        g_io_channel_unref(channel);
        const bool ready = line != nullptr && *g_strstrip(line) != '\0';
        g_free(line);
        if (ready) {
            server = pid;
            return display;
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        g_spawn_close_pid(pid);
    }
    return {};
}

// Whether a window manager has announced itself on the display's root.
bool windowManagerRuns(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool runs = false;
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        auto atomCookie = xcb_intern_atom(connection, 1, sizeof name - 1, name);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
        if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
            xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            auto cookie = xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1);
            xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
            runs = reply != nullptr && xcb_get_property_value_length(reply) > 0;
            std::free(reply);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return runs;
}

class UnderAWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        gchar* openbox = g_find_program_in_path("openbox");
        bool found = openbox != nullptr;
        g_free(openbox);
        if (!found) GTEST_SKIP() << "no openbox";
        display_ = startXServer(server_);
        if (display_.empty()) GTEST_SKIP() << "no Xvfb";

        environment_ = g_get_environ();
        environment_ = g_environ_setenv(environment_, "DISPLAY", display_.c_str(), TRUE);
        environment_ = g_environ_setenv(environment_, "HOME", home_.root().c_str(), TRUE);
        environment_ = g_environ_setenv(environment_, "XDG_CONFIG_HOME", home_.path("config").c_str(), TRUE);
        environment_ = g_environ_setenv(environment_, "XDG_CACHE_HOME", home_.path("cache").c_str(), TRUE);
        // On a loaded machine the new server can take a while to answer;
        // a window manager that gave up on it meanwhile is started again.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (manager_ != 0 && ::waitpid(manager_, nullptr, WNOHANG) == manager_) {
                    g_spawn_close_pid(manager_);
                    manager_ = 0;
                }
                if (manager_ == 0 && !startWindowManager()) return false;
                return windowManagerRuns(display_);
            },
            30000))
            << "openbox did not start";
    }

    bool startWindowManager() {
        const gchar* argv[] = {"openbox", nullptr};
        return g_spawn_async(
                   nullptr, const_cast<gchar**>(argv), environment_,
                   static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                            G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                   nullptr, nullptr, &manager_, nullptr) != FALSE;
    }

    void TearDown() override {
        for (GPid pid : {manager_, server_})
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
                g_spawn_close_pid(pid);
            }
        g_strfreev(environment_);
    }

    test::TempTree home_;
    std::string display_;
    GPid server_ = 0;
    GPid manager_ = 0;
    gchar** environment_ = nullptr;
};

TEST_F(UnderAWindowManager, TheAboutWindowIsCentredWithItsFrame) {
    gchar** environment = g_strdupv(environment_);
    environment = g_environ_setenv(environment, "QT_QPA_PLATFORM", "xcb", TRUE);
    environment = g_environ_setenv(environment, ClientVariable, "1", TRUE);
    gchar* link = g_file_read_link("/proc/self/exe", nullptr);
    std::string self = link != nullptr ? link : "";
    g_free(link);
    const gchar* argv[] = {self.c_str(), "--gtest_filter=InfoFormFramedClient.*", nullptr};
    gchar* output = nullptr;
    gint status = -1;
    bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), environment,
                            static_cast<GSpawnFlags>(G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr, &output,
                            nullptr, &status, nullptr);
    g_strfreev(environment);
    std::string report = output != nullptr ? output : "";
    g_free(output);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << report;
    EXPECT_NE(report.find("[  PASSED  ] 1 test"), std::string::npos) << report;
}

}  // namespace
}  // namespace sorvane
