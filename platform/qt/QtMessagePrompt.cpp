#include "platform/qt/QtMessagePrompt.h"

#include <QAbstractButton>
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
        // A button's key answers at once. QMessageBox would first show the
        // button pressed for a tenth of a second (its animated click): a
        // wait before every move to the trash.
        if ((event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == 0) {
            for (QAbstractButton* button : buttons()) {
                const QKeySequence shortcut = button->shortcut();
                if (!shortcut.isEmpty() && shortcut[0].key() == event->key() && button->isEnabled()) {
                    event->accept();
                    button->click();
                    return;
                }
            }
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

QMessageBox::Icon iconFor(Message::Icon icon) {
    switch (icon) {
        case Message::Icon::Error:
            return QMessageBox::Critical;
        case Message::Icon::Question:
            return QMessageBox::Question;
        case Message::Icon::Warning:
            return QMessageBox::Warning;
        case Message::Icon::Information:
            return QMessageBox::Information;
        case Message::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

Answer answerOf(QMessageBox::StandardButton button, bool yesNo) {
    switch (button) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Ok:
            return Answer::Ok;
        // Closed without an answer (the application quitting): a question
        // counts as declined.
        default:
            return yesNo ? Answer::No : Answer::Ok;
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

Answer QtMessagePrompt::Show(const Message& message) {
    const bool yesNo = message.buttons == Message::Buttons::YesNo;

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
    // Always on top: above the always-on-top viewer too.
    Qt::WindowFlags windowFlags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;
    if (!yesNo) windowFlags |= Qt::WindowCloseButtonHint;
    box.setWindowFlags(windowFlags);
    box.setWindowTitle(
        QString::fromUtf8(message.caption.data(), static_cast<qsizetype>(message.caption.size())));
    // A file name is shown as it stands, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(message.text.data(), static_cast<qsizetype>(message.text.size())));
    box.setIcon(iconFor(message.icon));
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
    const Answer answer = answerOf(box.standardButton(box.clickedButton()), yesNo);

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
