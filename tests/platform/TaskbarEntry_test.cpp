/*
 * Checks the message by which a window asks to be left out of the taskbar or put back into it. One
 * connection to a private X server plays the program and a second one plays the window manager.
 * The manager must hold the root window's redirect before a request is sent, since that is how the
 * message reaches it. Each request is sent and its message awaited before the next, so the two
 * can't be mixed up.
 */
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/qt/TaskbarEntry.h"
#include "platform/qt/linux/XcbAtoms.h"
#include "platform/qt/linux/XcbTaskbarEntry.h"
#include "tests/support/PrivateDisplay.h"

namespace sorvane::platform {
namespace {

// A private X server with this test acting as its window manager: it takes
// the root window's redirect and sees the requests clients send there.
class WindowManagerOnPrivateServer : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<test::PrivateXServer>("320x240x24");
        // The skip leaves SetUp at once with both connections still null, and TearDown runs all
        // the same.
        if (server_->display().empty()) GTEST_SKIP() << "no Xvfb";
        const std::string& display = server_->display();
        manager_ = xcb_connect(display.c_str(), nullptr);
        client_ = xcb_connect(display.c_str(), nullptr);
        // xcb_connect doesn't return null on failure but a connection in an error state, which
        // must still be disconnected.
        ASSERT_FALSE(xcb_connection_has_error(manager_));
        ASSERT_FALSE(xcb_connection_has_error(client_));
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(manager_)).data;
        // The server grants this mask on a window to one client at a time, so the request is a
        // checked one and a refusal shows up as an error.
        std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t* error = xcb_request_check(
            manager_, xcb_change_window_attributes_checked(manager_, screen->root, XCB_CW_EVENT_MASK, &mask));
        ASSERT_EQ(error, nullptr) << "another window manager holds the root";

        window_ = xcb_generate_id(client_);
        // Never mapped: the requests only need a valid window id to name.
        xcb_create_window(client_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_flush(client_);
    }

    void TearDown() override {
        if (client_ != nullptr) xcb_disconnect(client_);
        if (manager_ != nullptr) xcb_disconnect(manager_);
    }

    // The next client message the manager receives, if one comes.
    std::optional<xcb_client_message_event_t> nextClientMessage() {
        std::optional<xcb_client_message_event_t> message;
        (void)QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t* event = xcb_poll_for_event(manager_)) {
                    // The top bit marks events sent by another client, so a client message, type
                    // 33, arrives as 161 and has to be masked. Only the first is kept; further
                    // ones drained in the same pass are dropped.
                    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && !message)
                        message = *reinterpret_cast<xcb_client_message_event_t*>(event);
                    std::free(event);
                }
                return message.has_value();
            },
            5000);
        return message;
    }

    std::unique_ptr<test::PrivateXServer> server_;
    xcb_connection_t* manager_ = nullptr;
    xcb_connection_t* client_ = nullptr;
    xcb_window_t window_ = 0;
};

TEST_F(WindowManagerOnPrivateServer, IsAskedToAddAndThenRemoveSkipTaskbar) {
    // Atoms are numbered by the server, so the manager's values can be compared with those the
    // client sends.
    xcb_atom_t state = AtomNamed(manager_, "_NET_WM_STATE");
    xcb_atom_t skip = AtomNamed(manager_, "_NET_WM_STATE_SKIP_TASKBAR");
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hide" : "show again");
        RequestSkipTaskbar(client_, window_, hidden);
        auto message = nextClientMessage();
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->window, window_);
        EXPECT_EQ(message->type, state);
        EXPECT_EQ(message->format, 32);
        // In _NET_WM_STATE messages 1 adds the state and 0 removes it.
        EXPECT_EQ(message->data.data32[0], hidden ? 1u : 0u);
        EXPECT_EQ(message->data.data32[1], skip);
        EXPECT_EQ(message->data.data32[2], 0u);
        EXPECT_EQ(message->data.data32[3], 1u) << "from an ordinary application";
    }
}

TEST(TaskbarEntryElsewhere, IsLeftAloneWithoutX11) {
    SetTaskbarEntryHidden(nullptr, true);  // the offscreen platform: nothing to ask
}

}  // namespace
}  // namespace sorvane::platform
