// A question on a real X server under a window manager that minimises the
// box together with its owner: the box and the window manager's own care
// for it do not work against each other.
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "platform/MessagePrompt.h"
#include "platform/qt/QtMessagePrompt.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ScreenArea.h"

namespace sorvane::platform {
namespace {

// The window that has the X server's keyboard focus, asked by a client of
// its own.
xcb_window_t keyboardFocus() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_window_t focus = XCB_WINDOW_NONE;
    if (xcb_connection_has_error(connection) == 0) {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        if (reply != nullptr) focus = reply->focus;
        std::free(reply);
    }
    xcb_disconnect(connection);
    return focus;
}

// Asks the window manager to activate `window` as a taskbar does when the
// user picks the window there.
void activateFromTaskbar(WId window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (atom != nullptr) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = static_cast<xcb_window_t>(window);
            message.type = atom->atom;
            message.data.data32[0] = 2;  // from a pager or taskbar
            message.data.data32[1] = XCB_CURRENT_TIME;
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            xcb_send_event(connection, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
            // A round trip, so that the server has the request before this
            // client goes.
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
}

struct RestoreCase {
    const char* name;
    // Minimises the box, its owner or both, and brings the owner back, as
    // a user would through the window manager.
    std::function<void(QMessageBox& box, QWidget& owner)> act;
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

class PromptOnXClient : public testing::TestWithParam<RestoreCase> {
protected:
    void SetUp() override { SORVANE_ONLY_AS_CLIENT_OF_PRIVATE_DISPLAY(); }
};

// Afterwards the box is shown, not minimised, and has the keyboard; Enter
// answers Yes. A box still open then is closed without an answer (No).
TEST_P(PromptOnXClient, BoxComesBackWithTheKeyboard) {
    const RestoreCase& c = GetParam();
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, 10000));
    // Asked again while it is not active: a window manager busy with a new
    // window can pass over the first request.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!owner.isActiveWindow()) owner.activateWindow();
            return QTest::qWaitForWindowActive(&owner, 500);
        },
        10000));
    QtMessagePrompt prompt;
    bool restored = false;
    bool focused = false;
    test::whenBoxOpens([&](QMessageBox& box) {
        // The window manager has given the box the keyboard.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return keyboardFocus() == static_cast<xcb_window_t>(box.winId()) && box.isActiveWindow(); },
            10000));
        c.act(box, owner);
        restored =
            QTest::qWaitFor([&] { return box.windowHandle()->isExposed() && !box.isMinimized(); }, 10000);
        focused = QTest::qWaitFor(
            [&] { return keyboardFocus() == static_cast<xcb_window_t>(box.winId()) && box.isActiveWindow(); },
            10000);
        if (QWindow* keys = QGuiApplication::focusWindow()) QTest::keyClick(keys, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (box.isVisible()) box.done(0);
    });
    EXPECT_EQ(prompt.TopMessageBox("question", "caption", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_TRUE(restored) << "still minimised";
    EXPECT_TRUE(focused) << "the keyboard is elsewhere";
}

INSTANTIATE_TEST_SUITE_P(
    Minimised, PromptOnXClient,
    testing::Values(RestoreCase{"OwnerRestored",
                                [](QMessageBox&, QWidget& owner) {
                                    owner.showMinimized();
                                    ASSERT_TRUE(QTest::qWaitFor(
                                        [&] { return !owner.windowHandle()->isExposed(); }, 10000));
                                    owner.showNormal();
                                }},
                    RestoreCase{"BoxMinimisedOwnerPickedOnTheTaskbar",
                                [](QMessageBox& box, QWidget& owner) {
                                    box.showMinimized();
                                    ASSERT_TRUE(QTest::qWaitFor(
                                        [&] { return !box.windowHandle()->isExposed(); }, 10000));
                                    activateFromTaskbar(owner.winId());
                                }}),
    [](const testing::TestParamInfo<RestoreCase>& param) { return std::string(param.param.name); });

class PromptOnXServer : public test::UnderOpenbox {};

TEST_F(PromptOnXServer, BoxMinimisedWithItsOwnerComesBack) { runClient("Minimised/PromptOnXClient.*"); }

}  // namespace
}  // namespace sorvane::platform
