// The real Qt message boxes on the offscreen platform, driven by keys.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/MessagePrompt.h"
#include "platform/qt/QtMessagePrompt.h"
#include "tests/support/MessageBoxAnswer.h"

namespace sorvane::platform {
namespace {

using test::whenBoxOpens;

// The key goes where a real key press would: to the control with the focus.
void press(QMessageBox& box, Qt::Key key) { test::answer(box, key); }

// As the window manager's close button does it: through the native window.
void closeFromTitleBar(QMessageBox& box) { box.windowHandle()->close(); }

// What a box looked like while it was open, copied out so that the checks can run after
// TopMessageBox has returned. If the callback never ran, staysOnTop and applicationModal would
// still be false and the checks would fail.
struct BoxLook {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton focusedButton = QMessageBox::NoButton;
    bool staysOnTop = false;
    bool applicationModal = false;
    Qt::TextFormat format = Qt::AutoText;
};

BoxLook lookOf(QMessageBox& box) {
    BoxLook look;
    look.caption = box.windowTitle();
    look.text = box.text();
    look.icon = box.icon();
    look.buttons = box.standardButtons();
    // A box may have no default button; the field then keeps NoButton.
    if (box.defaultButton() != nullptr) look.defaultButton = box.standardButton(box.defaultButton());
    // The cast gives null when nothing has the focus or when it is on something other than a
    // button, such as the text. NoButton then stays and differs from the expected button.
    if (auto* button = qobject_cast<QAbstractButton*>(box.focusWidget()))
        look.focusedButton = box.standardButton(button);
    look.staysOnTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    look.applicationModal = box.windowModality() == Qt::ApplicationModal;
    look.format = box.textFormat();
    return look;
}

class QtMessagePromptTest : public ::testing::Test {
protected:
    QtMessagePrompt prompt;
};

struct LookCase {
    const char* label;
    std::string text;
    unsigned flags;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    // What Enter gives, as the test answers each box with that key: the value of the default
    // button.
    int answerToReturn;
};

void PrintTo(const LookCase& c, std::ostream* out) { *out << c.label; }

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// testing::Test and a second copy of that base would be ambiguous.
class BoxLookTest : public QtMessagePromptTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(BoxLookTest, ShowsTextCaptionIconAndButtons) {
    const LookCase& c = GetParam();
    BoxLook look;
    // Set up before the call, since TopMessageBox returns only once the box has been answered and
    // the callback has to act while it is open.
    whenBoxOpens([&](QMessageBox& box) {
        look = lookOf(box);
        press(box, Qt::Key_Return);
    });
    const int answer = prompt.TopMessageBox(c.text, "キャプション", c.flags);

    EXPECT_EQ(answer, c.answerToReturn);
    EXPECT_EQ(look.caption, QStringLiteral("キャプション"));
    // Decoded in the same way as the box is expected to do it: bytes that are no valid UTF-8, such
    // as the \xe9 in "caf\xe9.jpg", become replacement characters and do not cut the text short.
    EXPECT_EQ(look.text, QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size())));
    EXPECT_EQ(look.icon, c.icon);
    EXPECT_EQ(look.buttons, c.buttons);
    EXPECT_EQ(look.defaultButton, c.defaultButton);
    // The default button must also have the focus, so that Space answers with it as Enter does.
    EXPECT_EQ(look.focusedButton, c.defaultButton);
    EXPECT_TRUE(look.staysOnTop);
    EXPECT_TRUE(look.applicationModal);
    // A file name that looks like markup is shown as it stands.
    EXPECT_EQ(look.format, Qt::PlainText);
}

// The refusal and warning rows pass an icon without a button flag and still get a box with OK. The
// failure row has markup in its text, which must come back from the box unchanged.
INSTANTIATE_TEST_SUITE_P(
    Flags, BoxLookTest,
    ::testing::Values(
        LookCase{"confirmation", "\"sample.jpg\"をゴミ箱に移しますか？", MB_YESNO | MB_ICONQUESTION,
                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDYES},
        LookCase{"refusal", "サブフォルダがあるフォルダは事故が怖いので消しません。", MB_ICONINFORMATION,
                 QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        LookCase{"failure", "\"<b>x</b>.jpg\"をゴミ箱に移せませんでした。\nreason", MB_ICONERROR | MB_OK,
                 QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        LookCase{"bytes_not_utf8", "caf\xe9.jpg", MB_OK | MB_ICONINFORMATION, QMessageBox::Information,
                 QMessageBox::Ok, QMessageBox::Ok, IDOK},
        LookCase{"warning", "w", MB_ICONWARNING, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok,
                 IDOK},
        // Flags the program never passes: no icon, and an OK box for any
        // button set but Yes/No.
        LookCase{"unknown_icon", "u", 0x50, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        LookCase{"ok_cancel", "c", 0x1 | MB_ICONQUESTION, QMessageBox::Question, QMessageBox::Ok,
                 QMessageBox::Ok, IDOK}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// What the user does to an open box, and whether it is still open after
// each step that must not answer it.
struct AnswerCase {
    const char* label;
    unsigned flags;
    // The vector takes one entry for each step that must leave the box open. An action has to end
    // by answering the box, or TopMessageBox would go on waiting.
    std::function<void(QMessageBox&, std::vector<bool>&)> act;
    int answer;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.label; }

class AnswerTest : public QtMessagePromptTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, AnswersAsWindowsMessageBoxesDo) {
    const AnswerCase& c = GetParam();
    std::vector<bool> stillOpen;
    whenBoxOpens([&](QMessageBox& box) { c.act(box, stillOpen); });
    const int answer = prompt.TopMessageBox("question", "caption", c.flags);

    EXPECT_EQ(answer, c.answer);
    // Checked after the call, with the step's index in the message. Rows that record no step leave
    // the vector empty and are judged by their answer alone.
    for (std::size_t i = 0; i < stillOpen.size(); ++i) EXPECT_TRUE(stillOpen[i]) << "closed after step " << i;
}

// Events are processed first, so that a close which a step has merely queued takes effect before
// the box is looked at. Being visible is not enough: the box must also still be the modal window
// that holds back the others.
void noteOpen(QMessageBox& box, std::vector<bool>& stillOpen) {
    QCoreApplication::processEvents();
    stillOpen.push_back(box.isVisible() && QApplication::activeModalWidget() == &box);
}

// A question with Yes and No cannot be dismissed without a choice, so Escape and closing leave it
// open, and the row then answers it by key. A box with OK alone has one possible answer, and
// Escape and the close button give it.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnswerTest,
    ::testing::Values(
        AnswerCase{"YesNo_Return", MB_YESNO | MB_ICONQUESTION,
                   [](QMessageBox& box, std::vector<bool>&) { press(box, Qt::Key_Return); }, IDYES},
        AnswerCase{"YesNo_Enter", MB_YESNO | MB_ICONQUESTION,
                   [](QMessageBox& box, std::vector<bool>&) { press(box, Qt::Key_Enter); }, IDYES},
        AnswerCase{"YesNo_Space", MB_YESNO | MB_ICONQUESTION,
                   [](QMessageBox& box, std::vector<bool>&) { press(box, Qt::Key_Space); }, IDYES},
        AnswerCase{"YesNo_EscapeDoesNothing", MB_YESNO | MB_ICONQUESTION,
                   [](QMessageBox& box, std::vector<bool>& open) {
                       press(box, Qt::Key_Escape);
                       // Sent to the box itself this time, as Escape must do nothing whether it
                       // arrives through the focused button or directly.
                       QTest::keyClick(&box, Qt::Key_Escape);
                       noteOpen(box, open);
                       // The answer Yes also shows that the two Escapes have not moved the default
                       // to another button.
                       press(box, Qt::Key_Return);
                   },
                   IDYES},
        AnswerCase{"YesNo_CloseButtonDoesNothing", MB_YESNO | MB_ICONQUESTION,
                   [](QMessageBox& box, std::vector<bool>& open) {
                       closeFromTitleBar(box);
                       noteOpen(box, open);
                       // Closes through the widget, a different entry from the native window's
                       // close above; both must be refused.
                       box.close();
                       noteOpen(box, open);
                       press(box, Qt::Key_Space);
                   },
                   IDYES},
        AnswerCase{"YesNo_No", MB_YESNO | MB_ICONQUESTION,
                   [](QMessageBox& box, std::vector<bool>&) { box.button(QMessageBox::No)->click(); }, IDNO},
        AnswerCase{"YesNo_TabThenSpaceIsNo", MB_YESNO | MB_ICONQUESTION,
                   [](QMessageBox& box, std::vector<bool>&) {
                       // Moves the focus from Yes to No, and Space then presses the button that
                       // has it.
                       press(box, Qt::Key_Tab);
                       press(box, Qt::Key_Space);
                   },
                   IDNO},
        AnswerCase{"Ok_Escape", MB_OK | MB_ICONINFORMATION,
                   [](QMessageBox& box, std::vector<bool>&) { press(box, Qt::Key_Escape); }, IDOK},
        AnswerCase{"Ok_CloseButton", MB_OK | MB_ICONERROR,
                   [](QMessageBox& box, std::vector<bool>&) { closeFromTitleBar(box); }, IDOK}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Y and N answer the moment they are pressed, without the tenth of a
// second that the button's pressed look would take first: the box is gone
// before the event loop turns again.
TEST_F(QtMessagePromptTest, ButtonKeysAnswerAtOnce) {
    for (const auto& [key, expected] : {std::pair{Qt::Key_Y, IDYES}, std::pair{Qt::Key_N, IDNO}}) {
        SCOPED_TRACE(expected == IDYES ? "Y" : "N");
        bool closedAtOnce = false;
        // The key is copied into a capture of its own because `key` is a structured binding, which
        // a lambda cannot capture by reference before C++20.
        whenBoxOpens([&, keyPressed = key](QMessageBox& box) {
            QTest::keyClick(&box, keyPressed);
            // Read directly after the key, with no events processed in between; a delayed click
            // would leave the box visible here.
            closedAtOnce = !box.isVisible();
        });
        EXPECT_EQ(prompt.TopMessageBox("question", "caption", MB_YESNO | MB_ICONQUESTION), expected);
        EXPECT_TRUE(closedAtOnce);
    }
}

// Records the focus events a control gets.
class FocusLog : public QObject {
public:
    // The log must not outlive its use of the watched control's events, but it does not own the
    // control. When the log is destroyed, Qt removes it from the control's filters.
    explicit FocusLog(QWidget* watched) { watched->installEventFilter(this); }
    std::vector<Qt::FocusReason> reasons;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            reasons.push_back(static_cast<QFocusEvent*>(event)->reason());
        // False passes the event on, so the control still gains and loses the focus as it would
        // without the log.
        return false;
    }
};

// Two program windows, as the main window and the always-on-top viewer.
class WindowsTest : public QtMessagePromptTest {
protected:
    // Shows the main window alone. The viewer stays hidden until a test activates it, so each test
    // decides which of the two was active last.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&main);
        layout->addWidget(first);
        layout->addWidget(second);
        main.show();
        viewer.setWindowFlag(Qt::WindowStaysOnTopHint);
        viewer.resize(200, 100);
    }

    // Waits until the window really is active, as activation arrives through events. A failed
    // ASSERT leaves this helper but not the calling test, which goes on with the failure recorded.
    void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Declared before the two line edits, which take it as their parent when they are constructed.
    // It also deletes them, so they need no other owner.
    QWidget main;
    QLineEdit* first = new QLineEdit(&main);
    QLineEdit* second = new QLineEdit(&main);
    QWidget viewer;
};

TEST_F(WindowsTest, FocusGoesBackToTheControlThatHadItAsOnReactivation) {
    activate(main);
    // Picks the second control, as the first is where the focus would land if it were simply given
    // to the window anew. The Tab reason differs from the one expected later.
    second->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == second; }));
    // Installed once the focus has settled, so that the log holds nothing of the set-up above.
    FocusLog secondLog(second);
    FocusLog firstLog(first);

    // A QPointer turns null if the widget is destroyed, so comparing it after the call never uses
    // a dangling address.
    QPointer<QWidget> owner;
    whenBoxOpens([&](QMessageBox& box) {
        owner = box.parentWidget();
        press(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompt.TopMessageBox("question", "caption", MB_YESNO | MB_ICONQUESTION), IDYES);

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == second; }));
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(owner, &main);
    EXPECT_TRUE(firstLog.reasons.empty());
    // The focus must leave and return with the reason Qt gives for a change of window. With
    // another reason, such as Tab, a line edit would select its text on the way back.
    for (Qt::FocusReason reason : secondLog.reasons) EXPECT_EQ(reason, Qt::ActiveWindowFocusReason);
}

TEST_F(WindowsTest, BoxOpensOverTheWindowActiveLastAndAboveIt) {
    activate(main);
    // Activated after the main window, which makes the viewer the last active one and so the
    // expected owner.
    activate(viewer);

    QPointer<QWidget> owner;
    bool onTop = false;
    whenBoxOpens([&](QMessageBox& box) {
        owner = box.parentWidget();
        // The viewer itself stays on top, so a box without this flag could open behind it and
        // block the program unseen.
        onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        press(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompt.TopMessageBox("text", "caption", MB_ICONINFORMATION), IDOK);

    EXPECT_EQ(owner, &viewer);
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &viewer; }));
}

TEST_F(WindowsTest, HiddenWindowIsNotBroughtBack) {
    activate(viewer);
    // Hidden after it was active, so the viewer is still the last active window but may not serve
    // as owner: a box over it could show it again or bring it back on closing.
    viewer.hide();
    QPointer<QWidget> owner;
    whenBoxOpens([&](QMessageBox& box) {
        owner = box.parentWidget();
        press(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompt.TopMessageBox("text", "caption", MB_ICONINFORMATION), IDOK);

    // Leaves open whether the box has the main window or no window as its owner.
    EXPECT_NE(owner, &viewer);
    EXPECT_FALSE(viewer.isVisible());
}

// What the window manager or the user does to the program's windows while
// a question is open: the box minimised, alone or with its owner, and a
// window of the program brought back.
struct ComeBackCase {
    const char* name;
    // Runs inside the open box's callback and must leave the box unanswered, as the test sends the
    // answering key itself.
    std::function<void(QMessageBox& box, QWidget& main, QWidget& viewer)> act;
};

void PrintTo(const ComeBackCase& c, std::ostream* out) { *out << c.name; }

class BoxComesBackTest : public WindowsTest, public testing::WithParamInterface<ComeBackCase> {};

// Afterwards the box is on top again with the keys: a key goes to the
// window that has them, as the window system sends it, and Enter answers
// Yes. A box still open then is closed without an answer, which is No.
TEST_P(BoxComesBackTest, WhenAWindowOfTheProgramIsShownOrActivated) {
    const ComeBackCase& c = GetParam();
    // The viewer comes first and the main window second, so the main window is the one active last
    // and becomes the box's owner. The table's rows rely on this when they speak of the owner.
    activate(viewer);
    activate(main);
    bool restored = false;
    bool active = false;
    whenBoxOpens([&](QMessageBox& box) {
        c.act(box, main, viewer);
        // Both waits store their result instead of asserting, so the callback goes on to its end
        // and closes the box even when the box did not come back.
        restored = QTest::qWaitFor([&] { return box.isVisible() && !box.isMinimized(); }, 3000);
        active = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box.windowHandle(); }, 3000);
        // Addressed to whichever window has the focus and not to the box. If the focus went
        // elsewhere, the box gets no Enter and the answer is not Yes.
        if (QWindow* keys = QGuiApplication::focusWindow()) QTest::keyClick(keys, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Without this, a box that missed its key would keep TopMessageBox waiting and the test
        // would hang instead of failing.
        if (box.isVisible()) box.done(0);
    });
    EXPECT_EQ(prompt.TopMessageBox("question", "caption", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_TRUE(restored) << "still minimised";
    EXPECT_TRUE(active) << "the keys go elsewhere";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BoxComesBackTest,
    testing::Values(ComeBackCase{"MinimisedAloneThenOwnerActivated",
                                 [](QMessageBox& box, QWidget& main, QWidget&) {
                                     box.showMinimized();
                                     // The box has to be seen as minimised before the next step;
                                     // otherwise the later check could pass on a box that had
                                     // never gone away.
                                     ASSERT_TRUE(QTest::qWaitFor([&] { return box.isMinimized(); }));
                                     main.activateWindow();
                                 }},
                    ComeBackCase{"MinimisedWithOwnerThenOwnerRestored",
                                 [](QMessageBox& box, QWidget& main, QWidget&) {
                                     box.showMinimized();
                                     // Minimises the owner as well, as a window manager may do
                                     // with a dialog and its owner. Restoring the owner alone must
                                     // then bring the box back too.
                                     main.showMinimized();
                                     ASSERT_TRUE(QTest::qWaitFor([&] { return main.isMinimized(); }));
                                     main.showNormal();
                                 }},
                    ComeBackCase{"MinimisedAloneThenTheOtherWindowActivated",
                                 [](QMessageBox& box, QWidget&, QWidget& viewer) {
                                     box.showMinimized();
                                     ASSERT_TRUE(QTest::qWaitFor([&] { return box.isMinimized(); }));
                                     // The viewer is not the box's owner, yet activating it must
                                     // bring the box back as well, since the modal box blocks that
                                     // window just the same.
                                     viewer.activateWindow();
                                 }}),
    [](const testing::TestParamInfo<ComeBackCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sorvane::platform
