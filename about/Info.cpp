#include "about/Info.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>

#include "about/DefaultErrorReport.h"
#include "about/core/AboutTexts.h"
#include "about/core/MakerConstants.h"
#include "about/core/VersionInfo.h"
#include "about/rules/OsVersion.h"
#include "about/rules/Placement.h"
#include "about/rules/StatusReport.h"
#include "platform/Application.h"
#include "platform/FileProperties.h"
#include "platform/ShellOpen.h"
#include "platform/Shortcut.h"
#include "platform/UserFolders.h"
#include "platform/UserLocale.h"
#include "platform/qt/TaskbarEntry.h"

namespace sorvane {

namespace {

constexpr int PanelBorder = 10;
constexpr int RefreshMilliseconds = 500;

const QColor Teal(0, 128, 128);
const QColor Green(0, 128, 0);
const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);

// How a label looks: an invalid colour keeps the window-text colour.
struct LabelLook {
    QColor colour;
    bool underline = false;
    bool bold = false;
    bool fillsBackground = false;
    bool clickable = false;
};

const LabelLook Plain{};
const LabelLook Link{Navy, true, false, false, true};
const LabelLook Command{Maroon, true, false, false, true};
const LabelLook SystemLine{Teal, false, false, false, false};
const LabelLook SystemHeading{Teal, false, true, true, false};
const LabelLook ProcessLine{Green, false, false, true, false};
const LabelLook ProcessHeading{Green, false, true, true, false};

// Arial's metric-compatible stand-ins come after it, for where fontconfig
// knows no alias: the design places its labels by Arial's widths.
const QStringList ArialFamilies{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arimo")};
const QStringList TahomaFamilies{QStringLiteral("Tahoma")};

// The design's gaps between a label and the one that follows it on its
// line: the author's name after the home page, "(Open)" after the
// shortcut commands.
constexpr int AuthorGap = 224 - (56 + 160);
constexpr int OpenGap = 240 - (56 + 174);

QFont pixelFont(const QStringList& families, int pixels) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setAutoSizedText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

std::string versionString(std::string_view key) {
    return GetVersionInfoString(key, platform::ExecutablePath());
}

QPixmap applicationIconPixmap() {
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = QIcon(QStringLiteral(":/sorvane/sorvane.png"));
    return icon.pixmap(32, 32);
}

}  // namespace

void ShowAboutBox() {
    // unique_ptr: the window goes also when the modal loop ends by an exception.
    auto form = std::make_unique<TInfoForm>(QApplication::activeWindow());
    form->exec();
}

TInfoForm::TInfoForm(QWidget* parent, SnapshotReader readSnapshot)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      readSnapshot_(std::move(readSnapshot)) {
    setObjectName(QStringLiteral("InfoForm"));
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFont(pixelFont(ArialFamilies, 13));
    // The window never erases its own background; the panel covers it all.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(357, 443);
    createControls();
    FormCreate();
}

void TInfoForm::createControls() {
    PnlBack = new QWidget(this);
    PnlBack->setObjectName(QStringLiteral("PnlBack"));
    PnlBack->setAutoFillBackground(true);
    PnlBack->setGeometry(8, 8, 329, 417);

    auto label = [this](const char* name, int left, int top, int width, int height, const LabelLook& look) {
        auto* control = new QLabel(PnlBack);
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(left, top, width, height);
        control->setWordWrap(false);
        control->setTextFormat(Qt::PlainText);
        control->setContentsMargins(0, 0, 0, 0);
        QPalette colours = control->palette();
        if (look.colour.isValid()) colours.setColor(QPalette::WindowText, look.colour);
        colours.setColor(QPalette::Window, Qt::white);
        control->setPalette(colours);
        control->setAutoFillBackground(look.fillsBackground);
        if (look.underline || look.bold) {
            QFont font = control->font();
            font.setUnderline(look.underline);
            font.setBold(look.bold);
            control->setFont(font);
        }
        if (look.clickable) {
            control->setCursor(Qt::PointingHandCursor);
            control->installEventFilter(this);
        }
        return control;
    };
    AppIcon = label("AppIcon", 8, 8, 32, 32, Plain);
    LblExeName = label("LblExeName", 56, 16, 152, 32, LabelLook{{}, false, false, false, true});
    LblExeName->setFont(pixelFont(ArialFamilies, 27));
    LblEnvironment = label("LblEnvironment", 56, 64, 88, 16, Plain);
    LblOsVersion = label("LblOsVersion", 16, 232, 78, 16, SystemLine);
    LblPhys = label("LblPhys", 16, 248, 47, 16, SystemLine);
    LblExeVersion = label("LblExeVersion", 56, 48, 84, 16, Plain);
    lblURL = label("lblURL", 56, 104, 160, 16, Link);
    lblMail = label("lblMail", 56, 120, 87, 16, Link);
    LblLaunchOnStartup = label("LblLaunchOnStartup", 56, 176, 172, 16, Command);
    LblOpenStartup = label("LblOpenStartup", 240, 176, 39, 16, Command);
    LblLaunchOnDesktop = label("LblLaunchOnDesktop", 56, 160, 171, 16, Command);
    LblOpenFolderIn = label("LblOpenFolderIn", 56, 144, 204, 16, Command);
    LblLaunchOnSendTo = label("LblLaunchOnSendTo", 56, 192, 174, 16, Command);
    LblOpenSendTo = label("LblOpenSendTo", 240, 192, 39, 16, Command);
    Label1 = label("Label1", 224, 104, 86, 16, Link);
    LblFileDescription = label("LblFileDescription", 56, 6, 92, 14, LabelLook{{}, false, false, true, false});
    LblFileDescription->setFont(pixelFont(TahomaFamilies, 12));
    Label2 = label("Label2", 8, 216, 123, 16, SystemHeading);
    Label3 = label("Label3", 8, 296, 126, 16, ProcessHeading);
    LblPageFile = label("LblPageFile", 16, 264, 68, 16, SystemLine);
    LblVirtual = label("LblVirtual", 16, 280, 54, 16, SystemLine);
    LblWorkingSetSize = label("LblWorkingSetSize", 16, 312, 111, 16, ProcessLine);
    LblPageFaultCount = label("LblPageFaultCount", 16, 328, 110, 16, ProcessLine);
    LblPagefileUsage = label("LblPagefileUsage", 16, 344, 100, 16, ProcessLine);
    LblPagedPoolUsage = label("LblPagedPoolUsage", 16, 360, 117, 16, ProcessLine);
    LblNonPagedPoolUsage = label("LblNonPagedPoolUsage", 16, 376, 140, 16, ProcessLine);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(RefreshMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &TInfoForm::Timer1Timer);
    LblProcessTime = label("LblProcessTime", 16, 392, 93, 16, ProcessLine);
    LblThanks = label("LblThanks", 56, 80, 59, 16, Plain);

    setAutoSizedText(lblURL, QString::fromUtf8(HomePageUrl));
    setAutoSizedText(Label1, QStringLiteral("(") + QString::fromUtf8(AuthorName) + QStringLiteral(")"));
    // The hint holds the search address; it is never shown as a tooltip.
    Label1->setProperty("hint", QString::fromUtf8(AuthorSearchUrl));
    setAutoSizedText(lblMail, QString::fromUtf8(MailAddress));
    setAutoSizedText(LblOpenFolderIn, QStringLiteral("Open Folder This Program Installed"));
    setAutoSizedText(LblLaunchOnDesktop, QStringLiteral("Create Shortcut on \"Desktop\""));
    setAutoSizedText(LblLaunchOnStartup, QStringLiteral("Create Shortcut into \"Startup\""));
    setAutoSizedText(LblOpenStartup, QStringLiteral("(Open)"));
    setAutoSizedText(LblLaunchOnSendTo, QStringLiteral("Create Shortcut into \"SendTo\""));
    setAutoSizedText(LblOpenSendTo, QStringLiteral("(Open)"));
    setAutoSizedText(Label2, QStringLiteral("System Information"));
    setAutoSizedText(Label3, QStringLiteral("Process Information"));
    placeAfter({Label1}, {lblURL}, AuthorGap);
    placeAfter({LblOpenStartup, LblOpenSendTo}, {LblLaunchOnStartup, LblLaunchOnSendTo}, OpenGap);

    // Each line lies above the lines below it. A substitute for Arial has a
    // taller line than the 16-pixel pitch, so neighbouring lines overlap a
    // little: the blank top of a lower line goes under the line above,
    // rather than its white background over that line's descenders.
    QList<QWidget*> controls = PnlBack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::stable_sort(controls.begin(), controls.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() > b->y(); });
    for (QWidget* control : controls) control->raise();
}

// Labels that follow others on their lines start after the widths those
// really have, in whatever font stands in for the design's; followers on
// neighbouring lines stay one column.
void TInfoForm::placeAfter(std::initializer_list<QWidget*> followers,
                           std::initializer_list<QWidget*> predecessors, int gap) {
    std::vector<Rect> boxes;
    for (const QWidget* predecessor : predecessors) {
        QRect box = predecessor->geometry();
        boxes.push_back({box.left(), box.top(), box.width(), box.height()});
    }
    for (QWidget* follower : followers) follower->move(LeftAfter(follower->x(), boxes, gap), follower->y());
}

void TInfoForm::FormCreate() {
    std::string fileVersion = versionString("FileVersion");
    setWindowTitle(fromUtf8(InfoFormCaption(platform::ApplicationTitle(), fileVersion)));
    setAutoSizedText(LblFileDescription, fromUtf8(versionString("FileDescription")));
    setAutoSizedText(LblExeName, QFile::decodeName(ExecutableFileName(platform::ExecutablePath()).c_str()));
    AppIcon->setPixmap(applicationIconPixmap());
    UpdateStatus();
    // Linux keeps no Windows version record: the line names the system itself.
    setAutoSizedText(LblOsVersion, fromUtf8(DisplayedOsVersionText(platform::SystemVersionText())));
    setAutoSizedText(LblExeVersion, QStringLiteral("Ver.") + fromUtf8(versionString("FileVersion")));
    setAutoSizedText(LblEnvironment, fromUtf8(versionString("DeveropEnvironment")));
    setAutoSizedText(LblThanks, fromUtf8(versionString("Thanks")));
    fitToContents();
    centreOnWorkArea();
    Timer1->start();
}

void TInfoForm::UpdateStatus() {
    StatusReportLines lines = ReportLinesOf(readSnapshot_(), platform::UserNumberSeparators());
    setAutoSizedText(LblPhys, fromUtf8(lines.phys));
    setAutoSizedText(LblPageFile, fromUtf8(lines.pageFile));
    setAutoSizedText(LblVirtual, fromUtf8(lines.virtualMemory));
    setAutoSizedText(LblWorkingSetSize, fromUtf8(lines.workingSetSize));
    setAutoSizedText(LblPageFaultCount, fromUtf8(lines.pageFaultCount));
    setAutoSizedText(LblPagefileUsage, fromUtf8(lines.pagefileUsage));
    setAutoSizedText(LblPagedPoolUsage, fromUtf8(lines.pagedPoolUsage));
    setAutoSizedText(LblNonPagedPoolUsage, fromUtf8(lines.nonPagedPoolUsage));
    setAutoSizedText(LblProcessTime, fromUtf8(lines.processTime));
}

void TInfoForm::fitToContents() {
    std::vector<QWidget*> controls;
    std::vector<Rect> boxes;
    for (QWidget* control : PnlBack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden()) continue;
        QRect box = control->geometry();
        controls.push_back(control);
        boxes.push_back({box.left(), box.top(), box.width(), box.height()});
    }
    PanelFit fit = FitPanel(boxes, PanelBorder);
    for (QWidget* control : controls) control->move(control->pos() + QPoint(fit.dx, fit.dy));
    PnlBack->setGeometry(0, 0, fit.width, fit.height);
    setFixedSize(fit.width, fit.height);
}

void TInfoForm::centreOnWorkArea() {
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect area = screen->availableGeometry();
    QRect outer = frameGeometry();
    Point topLeft = CentredOnWorkArea(outer.width(), outer.height(),
                                      {area.left(), area.top(), area.width(), area.height()});
    move(topLeft.x, topLeft.y);
}

// Stopped while refreshing, so the next tick comes a full interval after
// this refresh has finished. The window keeps its place as it refits.
void TInfoForm::Timer1Timer() {
    Timer1->stop();
    UpdateStatus();
    fitToContents();
    Timer1->start();
}

void TInfoForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TInfoForm::FormShow() {
    if (parentWidget() != nullptr) platform::SetTaskbarEntryHidden(parentWidget()->window(), true);
    // The frame's size is known only once the window system has framed the
    // window: centre again on the outer size.
    centreOnWorkArea();
}

// An X window manager frames the window only after it is shown, and its
// frame's size comes with the first move it reports: centre once more on
// the outer size then. Later moves are the user's.
void TInfoForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (centredWithFrame_ || !event->spontaneous() || frameGeometry().size() == size()) return;
    centredWithFrame_ = true;
    centreOnWorkArea();
}

// The owner gets its taskbar entry back before this window goes from the
// screen: a window manager gives the focus to no window that skips the
// taskbar, and the owner has to take it when this window is gone.
void TInfoForm::setVisible(bool visible) {
    if (!visible && isVisible() && parentWidget() != nullptr)
        platform::SetTaskbarEntryHidden(parentWidget()->window(), false);
    QDialog::setVisible(visible);
}

// Hidden here, while it is still a TInfoForm, so that its owner's taskbar
// entry comes back also when it goes without being closed.
TInfoForm::~TInfoForm() {
    if (isVisible()) hide();
}

// Every key closes the window, Shift, Ctrl and Alt alone included.
void TInfoForm::keyPressEvent(QKeyEvent* event) {
    event->accept();
    FormKeyDown();
}

void TInfoForm::FormKeyDown() { close(); }

void TInfoForm::paintEvent(QPaintEvent*) { FormPaint(); }

// A black rectangle at the window's outer screen rectangle taken as client
// coordinates; the panel covers everything the user sees.
void TInfoForm::FormPaint() {
    QPainter painter(this);
    QRect outer = frameGeometry();
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), outer.height()), Qt::black);
}

bool TInfoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* control = qobject_cast<QWidget*>(watched);
    if (mouse->button() != Qt::LeftButton || control == nullptr ||
        !control->rect().contains(mouse->position().toPoint()))
        return false;
    if (watched == LblExeName)
        LblExeNameClick();
    else if (watched == lblURL)
        lblURLClick();
    else if (watched == Label1)
        Label1Click(watched);
    else if (watched == lblMail)
        lblMailClick();
    else if (watched == LblLaunchOnStartup || watched == LblLaunchOnDesktop || watched == LblLaunchOnSendTo)
        LblLaunchOnStartupClick(watched);
    else if (watched == LblOpenStartup || watched == LblOpenFolderIn || watched == LblOpenSendTo)
        LblOpenStartupClick(watched);
    return false;
}

void TInfoForm::LblExeNameClick() { platform::ShowFileProperties(platform::ExecutablePath()); }

void TInfoForm::lblURLClick() { platform::ShellOpen(lblURL->text().toStdString()); }

void TInfoForm::Label1Click(QObject* sender) {
    platform::ShellOpen(sender->property("hint").toString().toStdString());
}

void TInfoForm::lblMailClick() {
    platform::ShellOpen(
        MailLink(lblMail->text().toStdString(), ExecutableFileName(platform::ExecutablePath())));
}

void TInfoForm::LblLaunchOnStartupClick(QObject* sender) {
    platform::SpecialFolder folder = sender == LblLaunchOnStartup   ? platform::SpecialFolder::Startup
                                     : sender == LblLaunchOnDesktop ? platform::SpecialFolder::Desktop
                                                                    : platform::SpecialFolder::SendTo;
    std::string target = platform::ExecutablePath();
    try {
        platform::CreateShortcut(target, platform::GetSpecialFolder(folder), ShortcutName(target));
    } catch (const std::exception& error) {
        ShowDefaultErrorReport(this, error.what());
    }
}

// A fresh account has neither the autostart nor the applications folder
// yet: they are made, as writing a shortcut would, so that there is a
// folder to open.
void TInfoForm::LblOpenStartupClick(QObject* sender) {
    if (sender == LblOpenFolderIn)
        platform::ShellOpen(ExecutableFolder(platform::ExecutablePath()));
    else if (sender == LblOpenStartup)
        platform::ShellOpen(platform::MakeSpecialFolder(platform::SpecialFolder::Startup));
    else
        platform::ShellOpen(platform::MakeSpecialFolder(platform::SpecialFolder::SendTo));
}

}  // namespace sorvane
