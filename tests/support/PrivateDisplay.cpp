/*
 * Gives tests an X server of their own, with openbox managing its windows, and runs client tests
 * against it in a child process. SetUp starts the server first, because the environment it builds
 * for openbox needs the server's display, and then waits until a probe window is really managed.
 * runClient hands the same display and folders to the child, along with a variable by which the
 * child knows its role. TearDown stops the window manager before the server it is connected to.
 */
#include "tests/support/PrivateDisplay.h"

#include <cstdlib>
#include <string>

#include <QTest>

#undef signals  // GLib's headers use the word as a member name
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "tests/support/ChildTestRun.h"

namespace sorvane::test {

namespace {

// Only its presence is tested; the value "1" has no meaning of its own.
constexpr const char* ClientVariable = "SORVANE_PRIVATE_DISPLAY_CLIENT";

// Ends the process and collects it, then zeroes the caller's variable, so that a second call does
// nothing and never signals a process number that has been given to another program.
void stop(int& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    g_spawn_close_pid(pid);
    pid = 0;
}

// Whether a window manager manages new windows on the display: a probe
// window that is mapped gets the WM_STATE property that only a window
// manager sets. Its announcement on the root comes earlier, while a window
// mapped then can stay unmapped for good.
bool windowManagerManagesWindows(const std::string& display) {
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the disconnect below is due in both cases.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool managed = false;
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "WM_STATE";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, probe);
        // Up to 20 looks 50 ms apart, so about a second for one probe; the caller tries again with
        // a new window. A property that is not set yet comes back with length 0.
        for (int attempt = 0; attempt < 20 && !managed && atom != nullptr; ++attempt) {
            auto cookie = xcb_get_property(connection, 0, probe, atom->atom, XCB_ATOM_ANY, 0, 2);
            xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
            managed = reply != nullptr && xcb_get_property_value_length(reply) > 0;
            std::free(reply);
            if (!managed) QTest::qWait(50);
        }
        xcb_destroy_window(connection, probe);
        // The reply comes only after the server has handled the requests before it, so the probe
        // is gone before the connection closes.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        std::free(atom);
    }
    xcb_disconnect(connection);
    return managed;
}

bool installed(const char* program) {
    gchar* path = g_find_program_in_path(program);
    const bool found = path != nullptr;
    g_free(path);
    return found;
}

}  // namespace

// Reports no error: when no server starts, display() stays empty, and the caller must check for
// that.
PrivateXServer::PrivateXServer(const char* screen) {
    // Starting from the process number keeps test programs that run side by side mostly apart:
    // process 45000 tries displays 6000 to 6009.
    const int first = 1000 + static_cast<int>(::getpid() % 20000);
    for (int number = first; number < first + 10; ++number) {
        std::string display = ":";
        display += std::to_string(number);
        const gchar* argv[] = {"Xvfb", display.c_str(), "-displayfd", "1",    "-nolisten",
                               "tcp",  "-screen",       "0",          screen, nullptr};
        gint out = -1;
        GPid pid = 0;
        if (!g_spawn_async_with_pipes(
                nullptr, const_cast<gchar**>(argv), nullptr,
                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                         G_SPAWN_STDERR_TO_DEV_NULL),
                nullptr, nullptr, &pid, nullptr, &out, nullptr, nullptr))
            return;
        // The server writes its display once it takes connections, or
        // nothing when that display is taken.
        GIOChannel* channel = g_io_channel_unix_new(out);
        gchar* line = nullptr;
        // Blocks until the server writes a line or closes its output by ending.
        g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr);
        g_io_channel_shutdown(channel, FALSE, nullptr);
        g_io_channel_unref(channel);
        const bool ready = line != nullptr && *g_strstrip(line) != '\0';
        g_free(line);
        pid_ = pid;
        if (ready) {
            display_ = display;
            return;
        }
        stop(pid_);
    }
}

PrivateXServer::~PrivateXServer() { stop(pid_); }

bool RunsAsClientOfPrivateDisplay() { return qEnvironmentVariableIsSet(ClientVariable); }

// gtest calls TearDown after a skip too, so every early exit here leaves a state that TearDown can
// clear.
void UnderOpenbox::SetUp() {
    if (!installed("openbox")) GTEST_SKIP() << "no openbox";
    if (!installed("Xvfb")) GTEST_SKIP() << "no Xvfb";
    server_ = std::make_unique<PrivateXServer>();
    if (server_->display().empty()) GTEST_SKIP() << "Xvfb did not start";

    environment_ = g_get_environ();
    environment_ = g_environ_setenv(environment_, "DISPLAY", server_->display().c_str(), TRUE);
    environment_ = g_environ_setenv(environment_, "HOME", home_.root().c_str(), TRUE);
    environment_ = g_environ_setenv(environment_, "XDG_CONFIG_HOME", configHome_.c_str(), TRUE);
    environment_ = g_environ_setenv(environment_, "XDG_CACHE_HOME", cacheHome_.c_str(), TRUE);
    // On a loaded machine the new server can take a while to answer; a
    // window manager that gave up on it meanwhile is started again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // With WNOHANG, waitpid returns 0 while openbox still runs and its process number once
            // it has ended; only then is a new one started.
            if (manager_ != 0 && ::waitpid(manager_, nullptr, WNOHANG) == manager_) {
                g_spawn_close_pid(manager_);
                manager_ = 0;
            }
            if (manager_ == 0 && !startWindowManager()) return false;
            return windowManagerManagesWindows(server_->display());
        },
        30000))
        << "openbox did not start";
}

bool UnderOpenbox::startWindowManager() {
    const gchar* argv[] = {"openbox", nullptr};
    GPid pid = 0;
    const bool started =
        g_spawn_async(nullptr, const_cast<gchar**>(argv), environment_,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                               G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, &pid, nullptr) != FALSE;
    manager_ = pid;
    return started;
}

void UnderOpenbox::TearDown() {
    stop(manager_);
    server_.reset();
    g_strfreev(environment_);
    environment_ = nullptr;
}

// The child inherits this process's environment, not `environment_`, so the display and folders
// are listed again here.
void UnderOpenbox::runClient(const std::string& filter) {
    ExpectTestsToPassInAChild(filter, {{"DISPLAY", server_->display().c_str()},
                                       {"HOME", home_.root().c_str()},
                                       {"XDG_CONFIG_HOME", configHome_.c_str()},
                                       {"XDG_CACHE_HOME", cacheHome_.c_str()},
                                       {"QT_QPA_PLATFORM", "xcb"},
                                       {ClientVariable, "1"}});
}

}  // namespace sorvane::test
