#pragma once

#include <string>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/MessagePrompt.h"

namespace sorvane::platform {

// Message boxes over Qt Widgets. Needs a QApplication for its whole life.
// Each box is application-modal, stays on top of every window of the
// program (the always-on-top viewer included) and is centred on the window
// that was active; whenever another window of the program is shown or
// activated meanwhile, the box comes back on top and takes the keys. A Yes/No box has no Cancel: Escape and
// the title bar's close button do nothing, Enter and Space answer Yes, its default button. When the box
// closes, the window that was active and its focused control get the focus back as on a plain reactivation
// (Qt::ActiveWindowFocusReason), so focus cues that ignore reactivation stay as they were.
class QtMessagePrompt final : public MessagePrompt {
public:
    QtMessagePrompt();
    ~QtMessagePrompt() override;
    QtMessagePrompt(const QtMessagePrompt&) = delete;
    QtMessagePrompt& operator=(const QtMessagePrompt&) = delete;

    Answer Show(const Message& message) override;

private:
    // The window to bring to the front: the active one, else the one that
    // was active last, while it still exists.
    [[nodiscard]] QWidget* frontWindow() const;

    QObject connections_;  // lifetime of the activation tracking below
    QPointer<QWidget> lastActiveWindow_;
};

}  // namespace sorvane::platform
