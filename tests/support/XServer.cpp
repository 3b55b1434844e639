/*
 * Starts a throwaway Xvfb server with openbox on it, then runs this same test binary again as an
 * xcb client of that display and judges the run by its wait status and printed report. SetUp finds
 * the display first, since the shared environment needs its name, and then waits for the window
 * manager. runClientTests works on a copy of that environment, adding the Qt platform and a marker
 * variable that the child reads back through runsOnPrivateXServer. TearDown also runs after a
 * SetUp that skipped or failed halfway, so it has to cope with members that were never filled.
 */
#include "tests/support/XServer.h"

#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace sorvane::test {

namespace {

// Its presence is what counts, not the value that runClientTests gives it.
constexpr const char* ClientVariable = "SORVANE_PRIVATE_X_CLIENT";

// A private X server on a display of this process's own: the numbers that
// X servers pick for themselves start at :0, where servers that other test
// programs start and stop at the same moment meet.
std::string startXServer(GPid& server) {
    // Spreads concurrent test programs over different displays: process 20345 gives 1000 + 345 =
    // 1345 and tries :1345 to :1354.
    const int first = 1000 + static_cast<int>(::getpid() % 20000);
    for (int number = first; number < first + 10; ++number) {
        std::string display = ":";
        display += std::to_string(number);
        const gchar* argv[] = {"Xvfb", display.c_str(), "-displayfd", "1",          "-nolisten",
                               "tcp",  "-screen",       "0",          "800x600x24", nullptr};
        gint out = -1;
        GPid pid = 0;
        // A spawn that fails ends the search with an empty name, which SetUp turns into a skip.
        // The do-not-reap flag leaves the child to the waitpid calls in this file.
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
        // Blocks until a line or end of file arrives. A server that exits closes its end of the
        // pipe, which leaves `line` null.
        g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr);
        // This closes the descriptor `out` too, so it needs no close of its own.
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
    // xcb_connect returns an object even when it fails, so the error check decides and the
    // disconnect is due in both cases.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool runs = false;
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        // The 1 asks for an existing atom only: while no program has used the name, the answer is
        // XCB_ATOM_NONE and there is no property to read.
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

}  // namespace

bool runsOnPrivateXServer() { return qEnvironmentVariableIsSet(ClientVariable); }

void XServerTest::SetUp() {
    gchar* openbox = g_find_program_in_path("openbox");
    const bool found = openbox != nullptr;
    g_free(openbox);
    if (!found) GTEST_SKIP() << "no openbox";
    display_ = startXServer(server_);
    if (display_.empty()) GTEST_SKIP() << "no Xvfb";

    // g_environ_setenv takes the array over and may move it, so its result must replace the old
    // pointer. The home folders lead into home_, away from the user's own openbox settings.
    environment_ = g_get_environ();
    environment_ = g_environ_setenv(environment_, "DISPLAY", display_.c_str(), TRUE);
    environment_ = g_environ_setenv(environment_, "HOME", home_.root().c_str(), TRUE);
    environment_ = g_environ_setenv(environment_, "XDG_CONFIG_HOME", home_.path("config").c_str(), TRUE);
    environment_ = g_environ_setenv(environment_, "XDG_CACHE_HOME", home_.path("cache").c_str(), TRUE);
    // On a loaded machine the new server can take a while to answer; a
    // window manager that gave up on it meanwhile is started again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // WNOHANG makes this 0 while openbox runs and its pid once it has ended. Clearing
            // manager_ then keeps TearDown from signalling a process that is already reaped.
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

// Needs environment_ with DISPLAY in it; fills manager_, which SetUp polls and TearDown ends.
bool XServerTest::startWindowManager() {
    const gchar* argv[] = {"openbox", nullptr};
    return g_spawn_async(nullptr, const_cast<gchar**>(argv), environment_,
                         static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                  G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                         nullptr, nullptr, &manager_, nullptr) != FALSE;
}

void XServerTest::TearDown() {
    // Openbox goes before the server it is connected to. The test for a positive pid matters: kill
    // with 0 would signal this program's whole process group.
    for (GPid pid : {manager_, server_})
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            g_spawn_close_pid(pid);
        }
    g_strfreev(environment_);
}

void XServerTest::runClientTests(const std::string& filter) {
    gchar** environment = g_strdupv(environment_);
    environment = g_environ_setenv(environment, "QT_QPA_PLATFORM", "xcb", TRUE);
    environment = g_environ_setenv(environment, ClientVariable, "1", TRUE);
    gchar* link = g_file_read_link("/proc/self/exe", nullptr);
    // An unreadable link leaves an empty path; the spawn then fails and the ASSERT below reports
    // it.
    const std::string self = link != nullptr ? link : "";
    g_free(link);
    const std::string filterOption = "--gtest_filter=" + filter;
    const gchar* argv[] = {self.c_str(), filterOption.c_str(), nullptr};
    gchar* output = nullptr;
    gint status = -1;
    const bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), environment,
                                  static_cast<GSpawnFlags>(G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr,
                                  &output, nullptr, &status, nullptr);
    // Everything is freed ahead of the ASSERT, which returns from the function when it fails.
    g_strfreev(environment);
    const std::string report = output != nullptr ? output : "";
    g_free(output);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << report;
    EXPECT_NE(report.find("[  PASSED  ]"), std::string::npos) << report;
    // A skipped test leaves the exit status at zero, so a client that skipped itself would
    // otherwise look like a success.
    EXPECT_EQ(report.find("[  SKIPPED ]"), std::string::npos) << report;
}

QImage screenArea(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    // Window 0 stands for the whole screen. The conversion to RGB32 makes the pixels opaque, so
    // they compare equal to qRgb values.
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace sorvane::test
