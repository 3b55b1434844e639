#pragma once

#include <functional>
#include <initializer_list>

#include <QDialog>

#include "platform/SystemFigures.h"

class QEvent;
class QKeyEvent;
class QLabel;
class QMoveEvent;
class QPaintEvent;
class QShowEvent;
class QTimer;

namespace sorvane {

// Opens the about window modally and destroys it when it closes.
void ShowAboutBox();

// The about window: what the program is, links to its maker, shortcut
// commands and the live system and process report.
class TInfoForm : public QDialog {
    Q_OBJECT
public:
    using SnapshotReader = std::function<platform::StatusSnapshot()>;

    explicit TInfoForm(QWidget* parent = nullptr, SnapshotReader readSnapshot = platform::ReadStatusSnapshot);
    ~TInfoForm() override;

    void setVisible(bool visible) override;

    // Controls, in their declaration order; each one's object name is its
    // member name.
    QWidget* PnlBack;
    QLabel* AppIcon;
    QLabel* LblExeName;
    QLabel* LblEnvironment;
    QLabel* LblOsVersion;
    QLabel* LblPhys;
    QLabel* LblExeVersion;
    QLabel* lblURL;
    QLabel* lblMail;
    QLabel* LblLaunchOnStartup;
    QLabel* LblOpenStartup;
    QLabel* LblLaunchOnDesktop;
    QLabel* LblOpenFolderIn;
    QLabel* LblLaunchOnSendTo;
    QLabel* LblOpenSendTo;
    QLabel* Label1;
    QLabel* LblFileDescription;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* LblPageFile;
    QLabel* LblVirtual;
    QLabel* LblWorkingSetSize;
    QLabel* LblPageFaultCount;
    QLabel* LblPagefileUsage;
    QLabel* LblPagedPoolUsage;
    QLabel* LblNonPagedPoolUsage;
    QTimer* Timer1;
    QLabel* LblProcessTime;
    QLabel* LblThanks;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormKeyDown();
    void FormPaint();
    void UpdateStatus();
    void Timer1Timer();
    void LblExeNameClick();
    void lblURLClick();
    void Label1Click(QObject* sender);
    void lblMailClick();
    void LblLaunchOnStartupClick(QObject* sender);
    void LblOpenStartupClick(QObject* sender);

    void createControls();
    void placeAfter(std::initializer_list<QWidget*> followers, std::initializer_list<QWidget*> predecessors,
                    int gap);
    void fitToContents();
    void centreOnWorkArea();

    SnapshotReader readSnapshot_;
    bool centredWithFrame_ = false;
};

}  // namespace sorvane
