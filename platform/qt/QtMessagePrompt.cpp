#include "platform/qt/QtMessagePrompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QWindow>

#include "platform/qt/BoxInFront.h"

namespace sorvane::platform {

namespace {

constexpr unsigned ButtonMask = 0xF;
constexpr unsigned IconMask = 0xF0;
constexpr unsigned MB_ICONWARNING = 0x30;

// A message box that, when it asks a question, can only be closed by one of
// its answers. QMessageBox on its own would take No for Escape and for the
// close button.
class AnswerBox final : public QMessageBox {
public:
    explicit AnswerBox(QWidget* parent) : QMessageBox(parent) {}

    void setAnswerRequired(bool required) { answerRequired_ = required; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (answerRequired_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (answerRequired_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
    void reject() override {
        if (!answerRequired_) QMessageBox::reject();
    }

private:
    bool answerRequired_ = false;
};

QMessageBox::Icon iconFor(unsigned flags) {
    switch (flags & IconMask) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

int answerOf(QMessageBox::StandardButton button, bool yesNo) {
    switch (button) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Ok:
            return IDOK;
        // Closed without an answer (the application quitting): a question
        // counts as declined.
        default:
            return yesNo ? IDNO : IDOK;
    }
}

bool isOwnMessageBox(const QWidget* window) { return qobject_cast<const QMessageBox*>(window) != nullptr; }

}  // namespace

QtMessagePrompt::QtMessagePrompt() {
    if (qGuiApp == nullptr) return;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &connections_, [this](QWindow*) {
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && !isOwnMessageBox(active)) lastActiveWindow_ = active;
    });
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && !isOwnMessageBox(active))
        lastActiveWindow_ = active;
}

QtMessagePrompt::~QtMessagePrompt() = default;

QWidget* QtMessagePrompt::frontWindow() const {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && !isOwnMessageBox(active)) return active;
    return lastActiveWindow_.data();
}

int QtMessagePrompt::TopMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const bool yesNo = (flags & ButtonMask) == MB_YESNO;

    QPointer<QWidget> window = frontWindow();
    if (window != nullptr && (!window->isVisible() || !window->isEnabled())) window = nullptr;
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (window != nullptr) {
        window->raise();
        window->activateWindow();
    }

    // Owned by the front window so that it opens centred on that window's
    // monitor and stays above it; application-modal all the same.
    AnswerBox box(window.data());
    box.setAnswerRequired(yesNo);
    // Before the window flags: QMessageBox resets them when the modality is set.
    box.setWindowModality(Qt::ApplicationModal);
    // MB_TOPMOST, always: above the always-on-top viewer too.
    Qt::WindowFlags windowFlags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;
    if (!yesNo) windowFlags |= Qt::WindowCloseButtonHint;
    box.setWindowFlags(windowFlags);
    box.setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    // A file name is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box.setIcon(iconFor(flags));
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    {
        const BoxInFront inFront(box);
        box.exec();
    }
    const int answer = answerOf(box.standardButton(box.clickedButton()), yesNo);

    // Give the focus back as a reactivation would, not as a focus move, so
    // that the control's focus cues do not change.
    if (window != nullptr && window->isVisible()) {
        window->activateWindow();
        if (focused != nullptr && focused->window() == window && QApplication::focusWidget() != focused)
            focused->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

}  // namespace sorvane::platform
