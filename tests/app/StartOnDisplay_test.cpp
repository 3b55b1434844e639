// The built program started with a path on its command line, on an X
// server of the test's own: the caption of the window it maps names the
// folder selected.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>

#undef signals  // GLib's headers use the word as a member name
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include "tests/support/PrivateDisplay.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// The 0 asks the server to create the atom if no client has used the name yet, so the lookup
// doesn't depend on the program having started. A failed request gives a null reply and the result
// XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::string(name).size()), name),
        nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// Returns an empty string when the window has already gone, has no such property or holds it in
// another type. The length limit of 4096 counts 32-bit units, so up to 16384 bytes are read. The
// text is copied before the reply that holds it is freed.
std::string windowName(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t utf8) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, utf8, 0, 4096), nullptr);
    std::string text;
    if (reply != nullptr)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

// The program on a display of its own, with a home whose Documents folder
// holds one folder "first".
class StartOnDisplayTest : public testing::Test {
protected:
    // When this skips or fails, TearDown still runs, so members it looks at must keep their null
    // or zero start values until they are really set.
    void SetUp() override {
        if (server_.display().empty()) GTEST_SKIP() << "no X server (Xvfb) could start";
        connection_ = xcb_connect(server_.display().c_str(), nullptr);
        // xcb_connect returns a connection object even on failure, so the error has to be asked
        // for separately.
        ASSERT_EQ(xcb_connection_has_error(connection_), 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        netWmName_ = atom(connection_, "_NET_WM_NAME");
        utf8_ = atom(connection_, "UTF8_STRING");
        // Every window that the program makes on the root is seen from its creation.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        // Requests are buffered. Without the flush the program could create its window before the
        // server knows that this test wants to hear of it.
        xcb_flush(connection_);

        home_.makeFolder("Documents/first");
        // The program gets this config folder through XDG_CONFIG_HOME, so its Documents folder is
        // the temporary one and not that of the user running the tests.
        home_.writeFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + home_.path("Documents") + "\"\n");
        // A runtime folder is expected to be accessible to its owner alone, hence the mode set
        // next.
        home_.makeFolder("run");
        ::chmod(home_.path("run").c_str(), 0700);
    }

    void TearDown() override {
        // The check matters because kill with process 0 would signal the test's own process group.
        // Waiting afterwards reaps the child, which was started with G_SPAWN_DO_NOT_REAP_CHILD.
        if (program_ > 0) {
            ::kill(program_, SIGTERM);
            ::waitpid(program_, nullptr, 0);
        }
        if (connection_ != nullptr) xcb_disconnect(connection_);
    }

    // Starts the program with `argument` and waits until it maps a window
    // captioned `caption` (true), ends, or a minute passes (false).
    bool startsWithCaption(const std::string& argument, const std::string& caption) {
        const std::vector<std::string> environment{"HOME=" + home_.root(),
                                                   "XDG_CONFIG_HOME=" + home_.path("config"),
                                                   "XDG_RUNTIME_DIR=" + home_.path("run"),
                                                   "DISPLAY=" + server_.display(),
                                                   "QT_QPA_PLATFORM=xcb",
                                                   "PATH=/usr/bin:/bin"};
        // Holds pointers into the strings of `environment`, which must therefore outlive the
        // spawn. The list replaces the inherited environment, so no display or Qt setting of the
        // caller leaks in.
        std::vector<gchar*> envp;
        for (const std::string& entry : environment) envp.push_back(const_cast<gchar*>(entry.c_str()));
        envp.push_back(nullptr);
        // The argument goes to the program directly, without a shell, so blanks and odd bytes
        // arrive unchanged.
        gchar* argv[] = {const_cast<gchar*>(SORVANE_EXECUTABLE), const_cast<gchar*>(argument.c_str()),
                         nullptr};
        if (!g_spawn_async(nullptr, argv, envp.data(), G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &program_,
                           nullptr))
            return false;
        // A pidfd becomes readable when the process ends, so one poll can wait for both X events
        // and the exit. Where the call isn't supported it gives -1, and the loop then relies on
        // the deadline.
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, program_, 0));
        const gint64 deadline = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
        bool found = false;
        while (!found) {
            // The clock counts microseconds and poll takes milliseconds.
            const gint64 left = (deadline - g_get_monotonic_time()) / 1000;
            if (left <= 0) break;
            pollfd fds[] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {ended, POLLIN, 0}};
            ::poll(fds, ended >= 0 ? 2 : 1, static_cast<int>(left));
            // Drains the queue before polling again: events that xcb has already read from the
            // socket would not wake poll.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                // The top bit marks events sent by another client and is no part of the type.
                const uint8_t type = event->response_type & 0x7f;
                xcb_window_t window = XCB_WINDOW_NONE;
                if (type == XCB_CREATE_NOTIFY) {
                    // The caption may come after the window is made.
                    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    window = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
                    // Asking for changes before reading the caption leaves no gap: a caption set
                    // earlier is found by the read below, a later one brings an event. That read
                    // also flushes this request.
                    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
                } else if (type == XCB_MAP_NOTIFY) {
                    window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                } else if (type == XCB_PROPERTY_NOTIFY &&
                           reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == netWmName_) {
                    window = reinterpret_cast<xcb_property_notify_event_t*>(event)->window;
                }
                std::free(event);
                if (window != XCB_WINDOW_NONE &&
                    windowName(connection_, window, netWmName_, utf8_) == caption)
                    found = true;
            }
            // Checked after the events, so a caption that arrived just before the program ended
            // still counts.
            if (ended >= 0 && (fds[1].revents & POLLIN) != 0 && !found) break;
        }
        if (ended >= 0) ::close(ended);
        return found;
    }

    // How the window captions a folder: bytes that are no text become marks.
    static std::string captionOf(const std::string& folder) {
        return QFile::decodeName(QByteArray::fromStdString(folder)).toStdString();
    }

    // Declared first and so destroyed last, after the connection and the program have been ended
    // in TearDown.
    test::PrivateXServer server_;
    test::TempTree home_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t utf8_ = XCB_ATOM_NONE;
    GPid program_ = 0;
};

struct ArgumentCase {
    const char* name;
    std::string argument;  // from the home
    std::string selected;  // the folder captioned, from the home
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a testing::Test, so the parameter comes from the interface alone.
// TestWithParam would add a second Test base.
class StartArgumentTest : public StartOnDisplayTest, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(StartArgumentTest, WindowShowsTheFolderThePathAsksFor) {
    const ArgumentCase& c = GetParam();
    // The content needn't be a picture, because the test looks at the caption and not at what is
    // drawn.
    home_.writeFile("cards/a card/one.png", "not a picture");
    home_.writeFile("cards/\xff\xfe card/two \xe9.png", "not a picture");
    // An argument with a leading slash is passed as it stands, which "/starup" needs. The argument
    // must not be empty, since front() is called on it.
    const std::string argument = c.argument.front() == '/' ? c.argument : home_.path(c.argument);
    EXPECT_TRUE(startsWithCaption(argument, captionOf(home_.path(c.selected))))
        << "no window captioned " << captionOf(home_.path(c.selected));
}

// A file leads to the folder that holds it. The selected paths end in a slash because the caption
// does, and the comparison is exact.
INSTANTIATE_TEST_SUITE_P(
    Arguments, StartArgumentTest,
    testing::Values(ArgumentCase{"Folder", "cards/a card", "cards/a card/"},
                    ArgumentCase{"File", "cards/a card/one.png", "cards/a card/"},
                    ArgumentCase{"BlanksAndBytesThatAreNoUtf8", "cards/\xff\xfe card/two \xe9.png",
                                 "cards/\xff\xfe card/"},
                    // The start stays in the Documents folder.
                    ArgumentCase{"MissingPath", "cards/gone.png", "Documents/first/"},
                    ArgumentCase{"TheShortcutsArgument", "/starup", "Documents/first/"}),
    [](const testing::TestParamInfo<ArgumentCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane
