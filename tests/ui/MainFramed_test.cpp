#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QMenu>
#include <QMenuBar>

#include "about/Info.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/PrivateHome.h"
#include "ui/Main.h"

// The main window on a real X server under openbox, where the window
// manager decides which window is active and so where keys go.

namespace sorvane {
namespace {

constexpr std::uint32_t KeysymDown = 0xff54;
constexpr std::uint32_t KeysymRight = 0xff53;
constexpr std::uint32_t KeysymShift = 0xffe1;
constexpr std::uint32_t KeysymBackspace = 0xff08;
constexpr std::uint32_t KeysymDelete = 0xffff;
constexpr std::uint32_t KeysymEscape = 0xff1b;

// The client's own connection to the display, through which it presses
// keys as the user would (XTest) and reads what the window manager says.
class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void press(std::uint32_t keysym) {
        const xcb_keycode_t key = keycodeOf(keysym);
        ASSERT_NE(key, 0) << "no key for keysym " << keysym;
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }

    // Asks the window manager to close `window`, as its close box does.
    void closeByWindowManager(std::uint32_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_CLOSE_WINDOW");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = 2;  // from a pager, the way the user's own request comes
        xcb_send_event(connection_, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    // The window that the window manager names active, 0 for none.
    std::uint32_t activeWindow() {
        std::uint32_t window = 0;
        auto cookie =
            xcb_get_property(connection_, 0, root(), atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr)) {
            if (xcb_get_property_value_length(reply) >= 4)
                std::memcpy(&window, xcb_get_property_value(reply), sizeof window);
            std::free(reply);
        }
        return window;
    }

    bool skipsTaskbar(std::uint32_t window) {
        const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
        bool found = false;
        auto cookie = xcb_get_property(connection_, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr)) {
            auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                found = found || states[i] == skip;
            std::free(reply);
        }
        return found;
    }

private:
    xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

    xcb_atom_t atom(const char* name) {
        auto cookie = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_keycode_t keycodeOf(std::uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto cookie =
            xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count));
        xcb_get_keyboard_mapping_reply_t* reply =
            xcb_get_keyboard_mapping_reply(connection_, cookie, nullptr);
        if (reply == nullptr) return 0;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count * reply->keysyms_per_keycode && found == 0; ++i)
            if (keysyms[i] == keysym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + i / reply->keysyms_per_keycode);
        std::free(reply);
        return found;
    }

    xcb_connection_t* connection_;
};

enum class Closing { ByAKey, ByItsCloseBox };

void PrintTo(Closing closing, std::ostream* out) {
    *out << (closing == Closing::ByAKey ? "by a key" : "by its close box");
}

class AboutWindowClosingClient : public ::testing::TestWithParam<Closing> {
protected:
    void SetUp() override {
        SORVANE_ONLY_AS_CLIENT_OF_PRIVATE_DISPLAY();
        // The start folder: one folder of three pictures.
        documents_ = home_.tree().makeFolder("home/Documents");
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            ASSERT_TRUE(picture.save(
                QString::fromStdString(home_.tree().makeFolder("home/Documents/Kyoto") + "/" + name)));
        }
    }

    test::PrivateHome home_;
    std::string documents_;
};

TEST_P(AboutWindowClosingClient, GivesTheKeysBackToTheListThatHadTheFocus) {
    Display display;
    TForm1 form;
    form.CreateViewer();
    form.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form.ListFolder; }));
    display.press(KeysymRight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form.ListFile; }))
        << "the Right key reaches the window";
    ASSERT_EQ(form.ListFile->selectedRow(), 0);

    // Closes the about window once the window manager has made it active;
    // a window that never gets there is closed all the same after a while.
    bool wasActive = false;
    bool mainSkippedTaskbar = false;
    test::whenModalOpens<TInfoForm>([&](TInfoForm& about) {
        wasActive = QTest::qWaitFor(
            [&] {
                return QApplication::activeWindow() == &about &&
                       display.activeWindow() == static_cast<std::uint32_t>(about.winId());
            },
            10000);
        mainSkippedTaskbar = display.skipsTaskbar(static_cast<std::uint32_t>(form.winId()));
        if (!wasActive)
            about.reject();
        else if (GetParam() == Closing::ByAKey)
            display.press(KeysymShift);
        else
            display.closeByWindowManager(static_cast<std::uint32_t>(about.winId()));
    });
    form.MenuVersion->trigger();  // returns when the about window has closed
    ASSERT_TRUE(wasActive) << "the about window never became active";
    EXPECT_TRUE(mainSkippedTaskbar) << "the main window keeps no taskbar entry of its own meanwhile";

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::activeWindow() == &form &&
                   display.activeWindow() == static_cast<std::uint32_t>(form.winId());
        },
        10000))
        << "the main window is active again";
    EXPECT_EQ(QApplication::focusWidget(), form.ListFile);
    EXPECT_FALSE(display.skipsTaskbar(static_cast<std::uint32_t>(form.winId())));
    display.press(KeysymDown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.ListFile->selectedRow() == 1; }, 5000))
        << "the next key reaches the file list";
}

INSTANTIATE_TEST_SUITE_P(Closings, AboutWindowClosingClient,
                         ::testing::Values(Closing::ByAKey, Closing::ByItsCloseBox));

// The window system hands a key pressed while a drop-down menu is open to
// the window that has the focus: the menu must take it all the same, and
// no command key may act behind the menu.
class OpenMenuClient : public AboutWindowClosingClient {};

TEST_F(OpenMenuClient, TakesTheCommandKeys) {
    Display display;
    TForm1 form;
    form.CreateViewer();
    form.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 10000));
    const QString folder = form.windowTitle();
    ASSERT_EQ(folder.toStdString(), documents_ + "/Kyoto/");
    int asked = 0;
    QObject answering;  // a Delete that acted would ask; closing keeps everything
    test::whenModalOpens<QWidget>(
        [&](QWidget& box) {
            ++asked;
            box.close();
        },
        &answering, test::Watch::EveryTime);

    for (QMenu* menu : {form.MenuFolder, form.File1}) {
        SCOPED_TRACE(menu->title().toStdString());
        form.MainMenu->setActiveAction(menu->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, 5000));
        display.press(KeysymBackspace);
        display.press(KeysymDelete);
        display.press(KeysymEscape);  // comes after the others: the menu closes once they are handled
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
        // What the keys before the Escape left queued runs now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.windowTitle().toStdString(), folder.toStdString());
        EXPECT_EQ(asked, 0);
    }

    QApplication::setActiveWindow(&form);
    display.press(KeysymBackspace);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.windowTitle() != folder; }, 5000))
        << "with the menu closed, Backspace leaves the folder";
}

using MainWindowUnderOpenbox = test::UnderOpenbox;

TEST_F(MainWindowUnderOpenbox, OpenMenuTakesTheCommandKeys) { runClient("OpenMenuClient.*"); }

TEST_F(MainWindowUnderOpenbox, IsActiveWithItsFocusedListAfterTheAboutWindowCloses) {
    runClient("Closings/AboutWindowClosingClient.*");
}

}  // namespace
}  // namespace sorvane
