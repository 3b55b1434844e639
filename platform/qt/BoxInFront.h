#pragma once

#include <QObject>
#include <QWidget>

namespace sorvane::platform {

// While it lives, keeps the open modal `box` in front of the program:
// whenever another window of the program is shown or activated, the box is
// shown again if it was minimised, raised above it and activated, so that
// it takes the keys. A window manager that lets the box be minimised,
// alone or with its owner, would otherwise leave the user in front of
// windows that take no input, behind a box that cannot be seen.
class BoxInFront final : public QObject {
public:
    explicit BoxInFront(QWidget& box);
    ~BoxInFront() override;
    BoxInFront(const BoxInFront&) = delete;
    BoxInFront& operator=(const BoxInFront&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool isOtherWindow(const QObject* object) const;
    void bringBackSoon();
    void bringBack();

    QWidget& box_;
    bool pending_ = false;
};

}  // namespace sorvane::platform
