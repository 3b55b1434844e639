/*
 * Drives the about window through Qt as a user would and checks what it shows and does. The form
 * is given a reader that returns fixed figures, so the report lines can be compared word for word.
 * Most tests open a fresh form through the shared fixture, then read its labels, send it clicks or
 * keys, or compare its pixels. Tests that touch the desktop's folders first point environment
 * variables at a temporary tree. One test runs two others again in a child process with a single
 * wide font.
 */
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QRawFont>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "about/Info.h"
#include "about/core/MakerConstants.h"
#include "about/rules/Placement.h"
#include "platform/Application.h"
#include "platform/SystemFigures.h"
#include "tests/support/ChildTestRun.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempTree.h"

namespace sorvane {
namespace {

// The snapshot counts bytes and the report shows KB, so a figure given as n * KiB is read back as
// n.
constexpr std::uint64_t KiB = 1024;

// With these figures the report must group thousands and let 25 hours stand without wrapping at
// 24. The fields left alone are expected to read as 0.
platform::StatusSnapshot fixedSnapshot() {
    platform::StatusSnapshot s;
    s.availPhys = 523264 * KiB;
    s.totalPhys = 1047536 * KiB;
    s.pageFaultCount = 1234;
    // Times are in units of 100 nanoseconds, 10,000,000 to the second.
    s.kernelTime = 25ULL * 3600 * 10'000'000;
    return s;
}

QString text(const QLabel* label) { return label->text(); }

class InfoFormTest : public ::testing::Test {
protected:
    // The caller owns the form. The check is an EXPECT because gtest's ASSERT cannot stand in a
    // function that returns a value.
    std::unique_ptr<TInfoForm> openForm(TInfoForm::SnapshotReader reader = fixedSnapshot) {
        auto form = std::make_unique<TInfoForm>(nullptr, std::move(reader));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
};

TEST_F(InfoFormTest, ShowsTheCaptionAndTheVersionTexts) {
    auto form = openForm();
    EXPECT_EQ(form->objectName(), "InfoForm");
    // This test program is Info_test: its title is the name with all but
    // the first letter in lower case.
    EXPECT_EQ(form->windowTitle(), "Info_test Ver.0.8.3.10 - InfoForm");
    EXPECT_EQ(text(form->LblExeName), "Info_test");
    EXPECT_EQ(text(form->LblExeVersion), "Ver.0.8.3.10");
    EXPECT_EQ(text(form->LblFileDescription), QString::fromUtf8("写真を次々と捨てられる画像ビューア"));
    EXPECT_TRUE(text(form->LblEnvironment).contains("Qt 6."));
    EXPECT_EQ(text(form->LblThanks), "");
    EXPECT_EQ(text(form->LblOsVersion).toStdString(), platform::SystemVersionText());
    EXPECT_FALSE(form->AppIcon->pixmap().isNull());
    EXPECT_EQ(form->AppIcon->pixmap().size(), QSize(32, 32));
}

TEST_F(InfoFormTest, ShowsTheLinksAndCommands) {
    auto form = openForm();
    EXPECT_EQ(text(form->lblURL), QString::fromUtf8(HomePageUrl));
    EXPECT_EQ(text(form->lblMail), QString::fromUtf8(MailAddress));
    EXPECT_EQ(text(form->Label1), "(" + QString::fromUtf8(AuthorName) + ")");
    // The address sits in a dynamic property of the label, not in its tool tip, which stays empty.
    EXPECT_EQ(form->Label1->property("hint").toString(), QString::fromUtf8(AuthorSearchUrl));
    EXPECT_TRUE(form->Label1->toolTip().isEmpty());
    EXPECT_EQ(text(form->LblOpenFolderIn), "Open Folder This Program Installed");
    EXPECT_EQ(text(form->LblLaunchOnDesktop), "Create Shortcut on \"Desktop\"");
    EXPECT_EQ(text(form->LblLaunchOnStartup), "Create Shortcut into \"Startup\"");
    EXPECT_EQ(text(form->LblLaunchOnSendTo), "Create Shortcut into \"SendTo\"");
    EXPECT_EQ(text(form->LblOpenStartup), "(Open)");
    EXPECT_EQ(text(form->LblOpenSendTo), "(Open)");
    EXPECT_EQ(text(form->Label2), "System Information");
    EXPECT_EQ(text(form->Label3), "Process Information");
    // The Desktop command alone has no "(Open)" beside it.
    int openLabels = 0;
    for (QLabel* label : form->PnlBack->findChildren<QLabel*>())
        if (label->text() == "(Open)") {
            ++openLabels;
            // Labels of one line share their y, so an equal y would mean an "(Open)" beside the
            // Desktop command.
            EXPECT_NE(label->y(), form->LblLaunchOnDesktop->y());
        }
    EXPECT_EQ(openLabels, 2);
}

TEST_F(InfoFormTest, ShowsTheNineReportLines) {
    auto form = openForm();
    EXPECT_EQ(text(form->LblPhys), "Free Physical Memory:523,264 KB; Total:1,047,536 KB");
    EXPECT_EQ(text(form->LblPageFile), "Free Paging File:0 KB; Total:0 KB");
    EXPECT_EQ(text(form->LblVirtual), "Free Virtual Memory:0 KB; Total:0 KB");
    EXPECT_EQ(text(form->LblWorkingSetSize), "Memory Usage:0 KB; Peak:0 KB");
    EXPECT_EQ(text(form->LblPageFaultCount), "Page Fault:1,234");
    EXPECT_EQ(text(form->LblPagefileUsage), "Pagefile Usage:0 KB; Peak:0 KB");
    EXPECT_EQ(text(form->LblPagedPoolUsage), "Paged Pool Usage:0 KB; Peak:0 KB");
    EXPECT_EQ(text(form->LblNonPagedPoolUsage), "NonPaged Pool Usage:0 KB; Peak:0 KB");
    // Process is a figure of its own and not the sum of the other two: it stays at zero although
    // Kernel does not.
    EXPECT_EQ(text(form->LblProcessTime), "Kernel:25:00:00; User:0:00:00; Process:0:00:00");
}

TEST_F(InfoFormTest, LooksAsEachControlShould) {
    auto form = openForm();
    const QColor teal(0, 128, 128), green(0, 128, 0), navy(0, 0, 128), maroon(128, 0, 0);
    struct Look {
        QLabel* label;
        QColor colour;
        bool underline, bold, fills, clickable;
    };
    const QColor windowText = form->palette().color(QPalette::WindowText);
    const std::vector<Look> looks = {
        {form->LblFileDescription, windowText, false, false, true, false},
        {form->LblExeName, windowText, false, false, false, true},
        {form->LblExeVersion, windowText, false, false, false, false},
        {form->LblEnvironment, windowText, false, false, false, false},
        {form->LblThanks, windowText, false, false, false, false},
        {form->lblURL, navy, true, false, false, true},
        {form->Label1, navy, true, false, false, true},
        {form->lblMail, navy, true, false, false, true},
        {form->LblOpenFolderIn, maroon, true, false, false, true},
        {form->LblLaunchOnDesktop, maroon, true, false, false, true},
        {form->LblLaunchOnStartup, maroon, true, false, false, true},
        {form->LblOpenStartup, maroon, true, false, false, true},
        {form->LblLaunchOnSendTo, maroon, true, false, false, true},
        {form->LblOpenSendTo, maroon, true, false, false, true},
        {form->Label2, teal, false, true, true, false},
        {form->LblOsVersion, teal, false, false, false, false},
        {form->LblPhys, teal, false, false, false, false},
        {form->LblPageFile, teal, false, false, false, false},
        {form->LblVirtual, teal, false, false, false, false},
        {form->Label3, green, false, true, true, false},
        {form->LblWorkingSetSize, green, false, false, true, false},
        {form->LblPageFaultCount, green, false, false, true, false},
        {form->LblPagefileUsage, green, false, false, true, false},
        {form->LblPagedPoolUsage, green, false, false, true, false},
        {form->LblNonPagedPoolUsage, green, false, false, true, false},
        {form->LblProcessTime, green, false, false, true, false},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.label->objectName().toStdString());
        EXPECT_EQ(look.label->palette().color(QPalette::WindowText), look.colour);
        EXPECT_EQ(look.label->font().underline(), look.underline);
        EXPECT_EQ(look.label->font().bold(), look.bold);
        EXPECT_EQ(look.label->autoFillBackground(), look.fills);
        if (look.fills) {
            EXPECT_EQ(look.label->palette().color(QPalette::Window), QColor(Qt::white));
        }
        EXPECT_EQ(look.label->cursor().shape(), look.clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        EXPECT_FALSE(look.label->wordWrap());
    }
    // family() gives back the name that was asked for, installed or not; which font really draws
    // is asked of QFontInfo below.
    EXPECT_EQ(form->font().family(), "Arial");
    // Drawn in Arial or a font of Arial's widths, where one is installed.
    if (QFontDatabase::families().contains("Liberation Sans")) {
        for (const QLabel* label : {form->LblPhys, form->LblExeName, form->lblURL}) {
            const QString drawn = QFontInfo(label->font()).family();
            EXPECT_TRUE(drawn == "Arial" || drawn == "Liberation Sans" || drawn == "Arimo")
                << drawn.toStdString();
        }
    }
    // pixelSize() is -1 for a font set in points, so these checks also hold the sizes to pixels,
    // whatever the screen's resolution.
    EXPECT_EQ(form->font().pixelSize(), 13);
    EXPECT_EQ(form->LblExeName->font().pixelSize(), 27);
    EXPECT_EQ(form->LblFileDescription->font().family(), "Tahoma");
    EXPECT_EQ(form->LblFileDescription->font().pixelSize(), 12);
    EXPECT_EQ(form->LblPhys->font().pixelSize(), 13);
    EXPECT_TRUE(form->isModal());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->Timer1->interval(), 500);
    EXPECT_TRUE(form->Timer1->isActive());
}

// The bounding box of the panel's controls.
QRect boxOf(const QWidget* panel) {
    // A default QRect is null, so the first control sets the box and the rest widen it. Geometry
    // is relative to the parent, which is why grandchildren are left out.
    QRect box;
    for (const QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        box = box.isNull() ? control->geometry() : box.united(control->geometry());
    return box;
}

TEST_F(InfoFormTest, FitsThePanelAndTheWindowToTheControlsAndCentresOnTheWorkArea) {
    auto form = openForm();
    QRect box = boxOf(form->PnlBack);
    EXPECT_EQ(box.topLeft(), QPoint(10, 10));
    EXPECT_EQ(form->PnlBack->geometry(), QRect(0, 0, box.width() + 20, box.height() + 20));
    EXPECT_EQ(form->size(), form->PnlBack->size());
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed size";
    // Moved together: the design's relative positions stay.
    EXPECT_EQ(form->AppIcon->pos(), QPoint(10, 12));
    // The fit moves the design by 2 and 4: the description from (56, 6) to (58, 10), the process
    // times from (16, 392) to (18, 396).
    EXPECT_EQ(form->LblFileDescription->pos(), QPoint(58, 10));
    EXPECT_EQ(form->LblPhys->pos() - form->Label2->pos(), QPoint(8, 32));
    EXPECT_EQ(form->LblProcessTime->pos(), QPoint(18, 396));
    EXPECT_EQ(form->LblOpenSendTo->pos() - form->LblLaunchOnSendTo->pos(), QPoint(184, 0));
    // QRect::right() is the last column inside a label, so the loop adds 1 to get the edge; the
    // margin of 10 follows it.
    int widest = 0;
    for (QLabel* line :
         {form->LblOsVersion, form->LblPhys, form->LblPageFile, form->LblVirtual, form->lblURL})
        widest = std::max(widest, line->geometry().right() + 1);
    EXPECT_GE(form->PnlBack->width(), widest + 10);

    // The frame counts as part of the window, so both the size and the corner compared come from
    // frameGeometry().
    QRect area = form->screen()->availableGeometry();
    QRect outer = form->frameGeometry();
    Point expected =
        CentredOnWorkArea(outer.width(), outer.height(), {area.x(), area.y(), area.width(), area.height()});
    EXPECT_EQ(outer.topLeft(), QPoint(expected.x, expected.y));
}

TEST_F(InfoFormTest, PaintsTheWholeClientAreaWhite) {
    auto form = openForm();
    // grab() draws the form with its children. The points looked at, two corners and one at x = 5,
    // lie in the margin of 10, where no control stands.
    QImage shot = form->grab().toImage();
    for (QPoint at :
         {QPoint(0, 0), QPoint(shot.width() - 1, shot.height() - 1), QPoint(5, shot.height() / 2)})
        EXPECT_EQ(shot.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
}

// Glyph 0 is a font's "missing" box: the Japanese description must come
// out in real glyphs, whatever font stands in for Tahoma.
TEST_F(InfoFormTest, DrawsTheFileDescriptionInRealGlyphs) {
    auto form = openForm();
    // glyphRuns() has nothing to return until a line has been created between beginLayout() and
    // endLayout().
    QTextLayout layout(form->LblFileDescription->text(), form->LblFileDescription->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    // Each run has one font, so a text that needs substitutes comes in several runs, and the trace
    // names the font whose glyph is missing.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        SCOPED_TRACE(run.rawFont().familyName().toStdString());
        for (quint32 index : run.glyphIndexes()) {
            EXPECT_NE(index, 0u);
            ++glyphs;
        }
    }
    // One glyph for each UTF-16 unit, 17 here; a new text with surrogate pairs, ligatures or
    // combining marks could break this count though it is drawn well.
    EXPECT_EQ(glyphs, form->LblFileDescription->text().size());
}

// Each label drawn alone on white, against the window: no other label may
// paint over a pixel of its text (a taller substitute font makes the lines
// overlap by a little).
TEST_F(InfoFormTest, ShowsTheTextOfEveryLabelWhole) {
    auto form = openForm();
    QImage window = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QLabel* label : form->PnlBack->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
        QImage alone(label->size(), QImage::Format_RGB32);
        alone.fill(Qt::white);
        label->render(&alone);
        QPoint origin = label->mapTo(form.get(), QPoint(0, 0));
        // A pixel that is not white in the lone drawing belongs to the text, its softened edges
        // included; it counts as hidden when the window shows another colour there.
        int hidden = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (alone.pixel(x, y) != QColor(Qt::white).rgb() &&
                    window.pixel(origin + QPoint(x, y)) != alone.pixel(x, y))
                    ++hidden;
        EXPECT_EQ(hidden, 0) << "pixels of the text covered";
    }
}

// Set in a child run whose only font is the one it names.
constexpr const char* OnlyFontVariable = "SORVANE_ONLY_FONT_FAMILY";

TEST_F(InfoFormTest, PlacesNoLabelOverAnotherOnItsLine) {
    auto form = openForm();
    const QList<QLabel*> labels = form->PnlBack->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()))
            << "as wide as its text";
    }
    for (const QLabel* left : labels)
        for (const QLabel* right : labels) {
            // Both orders of a pair come by, and this keeps pairs on one line with the left one
            // first. Labels that start at the same x are checked in both orders.
            if (left == right || left->y() != right->y() || left->x() > right->x()) continue;
            SCOPED_TRACE(left->objectName().toStdString() + " then " + right->objectName().toStdString());
            // A label at x 10 with width 20 has its last column at 29, so its neighbour may begin
            // at 30: touching is allowed, sharing a column is not.
            EXPECT_LE(left->geometry().right(), right->x() - 1)
                << left->text().toStdString() << " runs into " << right->text().toStdString();
        }
    EXPECT_EQ(form->LblOpenStartup->x(), form->LblOpenSendTo->x()) << "the \"(Open)\" labels stay one column";

    const QString onlyFont = qEnvironmentVariable(OnlyFontVariable);
    if (!onlyFont.isEmpty()) {
        EXPECT_EQ(QFontInfo(form->lblURL->font()).family(), onlyFont) << "the font the child was given";
        // In the design the address starts at 56 and the name at 224, 168 apart. A larger distance
        // shows that the wide text pushed the name on.
        EXPECT_GT(form->Label1->x() - form->lblURL->x(), 224 - 56) << "the wide font moved the author's name";
    }
}

// The same on a system whose only font is far wider than Arial.
TEST(InfoFormWithAWideFont, PlacesNoLabelOverAnotherOnItsLine) {
    const std::string folder = "/usr/share/fonts/truetype/dejavu/";
    if (!test::pathExists(folder + "DejaVuSansMono.ttf")) GTEST_SKIP() << "no DejaVu Sans Mono";
    test::TempTree tree;
    tree.makeFolder("fonts");
    for (const char* file : {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"})
        if (test::pathExists(folder + file)) tree.makeSymlink(folder + file, std::string("fonts/") + file);
    // Fontconfig reads this file in place of the system's, so the one folder of links holds all
    // the fonts the child finds; its cache stays in the tree as well.
    const std::string configuration = tree.writeFile(
        "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + tree.path("fonts") + "</dir><cachedir>" +
                          tree.path("cache") + "</cachedir></fontconfig>\n");
    // The font configuration is read when a process sets up its fonts, so it takes a new process
    // to change it. The ':' separates two gtest filters, and OnlyFontVariable turns on the extra
    // checks in the first test.
    test::ExpectTestsToPassInAChild(
        "InfoFormTest.PlacesNoLabelOverAnotherOnItsLine:InfoFormTest.ShowsTheTextOfEveryLabelWhole",
        {{"FONTCONFIG_FILE", configuration.c_str()}, {OnlyFontVariable, "DejaVu Sans Mono"}});
}

TEST_F(InfoFormTest, RefreshesTheReportAndRefitsWithoutMoving) {
    std::atomic<int> reads = 0;
    TInfoForm* refreshing = nullptr;
    bool timerRanDuringRefresh = false;
    auto growing = [&] {
        platform::StatusSnapshot s = fixedSnapshot();
        if (++reads > 1) s.totalPhys = 1ULL << 62;  // a much wider line from the first tick on
        // The reader runs inside the refresh, which makes this the place to see whether the timer
        // is stopped meanwhile. The pointer is null until openForm has returned, so earlier reads
        // are not judged.
        if (refreshing != nullptr && refreshing->Timer1->isActive()) timerRanDuringRefresh = true;
        return s;
    };
    // The lambda holds the locals above by reference. They are declared before the form and so
    // outlive it, and a late tick cannot reach a dead variable.
    auto form = openForm(growing);
    refreshing = form.get();
    QPoint topLeft = form->pos();
    int width = form->width();
    form->LblOsVersion->setText("x");  // the report line is the widest control now
    form->LblOsVersion->adjustSize();
    // 2^62 bytes divided by 1024 is 2^52, the number looked for. Waiting runs the event loop,
    // without which the timer would not fire.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->LblPhys->text().contains("4,503,599,627,370,496 KB"); }, 5000));
    EXPECT_GT(form->width(), width);
    EXPECT_EQ(form->width(), form->PnlBack->width());
    EXPECT_EQ(form->pos(), topLeft) << "refitting keeps the window's place";
    // Opening reads once and the first tick a second time, so a third read needs the timer to run
    // again after a refresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads >= 3; }, 5000)) << "the timer runs on";
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_FALSE(timerRanDuringRefresh) << "a refresh runs with its timer stopped";
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test beside the fixture's.
class AnyKey : public InfoFormTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(AnyKey, ClosesTheWindow) {
    auto form = openForm();
    QTest::keyClick(form.get(), GetParam());
    // The form is still read after it closes, so closing must hide it and leave the deletion to
    // the unique_ptr.
    EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, AnyKey,
                         ::testing::Values(Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_A,
                                           Qt::Key_Escape, Qt::Key_Return, Qt::Key_F1, Qt::Key_Space));

// Notes the title, text and icon of the next message box as soon as it
// shows, then closes it.
class MessageBoxWatch {
public:
    // Create it before the click that may raise a box: a modal box can keep the click from
    // returning until the callback has closed it. The texts are copied out because the box may be
    // gone afterwards.
    MessageBoxWatch() {
        test::whenModalOpens<QMessageBox>(
            [this](QMessageBox& box) {
                title = box.windowTitle();
                text = box.text();
                icon = box.icon();
                seen = true;
                box.done(0);
            },
            &context_);
    }
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

private:
    QObject context_;  // ends the watch with the object
};

using test::ScopedEnvironment;

TEST_F(InfoFormTest, ReportsAShortcutThatCannotBeWrittenAndStaysOpen) {
    test::TempTree tree;
    // A regular file where a folder is expected: nothing can be made beneath it, even by root, so
    // the failure does not hang on permissions.
    ScopedEnvironment config("XDG_CONFIG_HOME", tree.writeFile("not-a-folder"));
    auto form = openForm();
    MessageBoxWatch watch;
    QTest::mouseClick(form->LblLaunchOnStartup, Qt::LeftButton);
    ASSERT_TRUE(watch.seen);
    EXPECT_EQ(watch.icon, QMessageBox::Critical);
    EXPECT_EQ(watch.title, "Info_test");
    EXPECT_TRUE(watch.text.contains("not-a-folder")) << watch.text.toStdString();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(InfoFormTest, WritesTheSendToShortcutNamedAfterTheExecutable) {
    test::TempTree tree;
    // Set before the click looks for the folder; the entry is expected in "applications" under
    // XDG_DATA_HOME.
    ScopedEnvironment data("XDG_DATA_HOME", tree.root());
    auto form = openForm();
    MessageBoxWatch watch;
    QTest::mouseClick(form->LblLaunchOnSendTo, Qt::LeftButton);
    EXPECT_FALSE(watch.seen) << watch.text.toStdString();
    std::string entry = tree.path("applications/Info_test.desktop");
    ASSERT_TRUE(test::pathExists(entry));
    // Path and argument stand in separate double quotes, so that a path with blanks stays one
    // argument of the Exec line.
    EXPECT_NE(test::readWholeFile(entry).find("Exec=\"" + platform::ExecutablePath() + "\" \"/starup\""),
              std::string::npos);
}

// The desktop's handler for folders: a program that notes each folder it
// is asked to open, one a line. GIO reads where the handlers are once, so
// they are named before anything asks it.
class FolderOpener {
public:
    static const FolderOpener& instance() {
        static const FolderOpener opener;
        return opener;
    }

    [[nodiscard]] bool opened(const std::string& folder) const {
        // The handler is a process of its own and may be slow to write, hence the wait. The
        // newline ends the match at the folder's full name, so opening home/.config/autostart does
        // not pass for home/.config.
        return QTest::qWaitFor(
            [&] { return recording_.arguments().find(folder + "\n") != std::string::npos; }, 10000);
    }

private:
    test::RecordingApplication recording_ =
        test::PrivateHome::forProcess().addRecordingApplication("folder-opener", {"inode/directory"});
};
// Initialising this constant builds the opener while the program starts; the comma drops the
// reference and leaves true. OpenFolder checks the constant before its first click.
const bool folderOpenerIsSet = (FolderOpener::instance(), true);
// A click on "(Open)" on a home that may lack the folder or its parents.
struct OpenFolderCase {
    const char* name;
    bool sendTo;           // the SendTo line's "(Open)", else the Startup line's
    const char* variable;  // set to a folder under the tree, or unset when value is null
    const char* value;
    const char* existing;           // a folder there already, mode 0755, or null
    std::vector<const char*> made;  // folders made by the click, each mode 0700
    const char* opened;
};

// The names hold blanks, which gtest forbids in test names, so the cases run under numbers and
// this shows their text.
void PrintTo(const OpenFolderCase& c, std::ostream* out) { *out << c.name; }

class OpenFolder : public InfoFormTest, public ::testing::WithParamInterface<OpenFolderCase> {};

TEST_P(OpenFolder, MakesTheMissingFoldersPrivateAndOpensIt) {
    ASSERT_TRUE(folderOpenerIsSet);
    const OpenFolderCase& c = GetParam();
    test::TempTree tree;
    // With the XDG variable unset the defaults apply, ~/.config and ~/.local/share, so HOME must
    // lie in the tree or the click would change the real one.
    ScopedEnvironment home("HOME", tree.makeFolder("home"));
    const std::string value = c.value != nullptr ? tree.path(c.value) : std::string();
    ScopedEnvironment variable(c.variable, c.value != nullptr ? value.c_str() : nullptr);
    // chmod ignores the umask, so the mode is 0755 exactly and differs from the 0700 of a newly
    // made folder.
    if (c.existing != nullptr) ::chmod(tree.makeFolder(c.existing).c_str(), 0755);
    auto form = openForm();
    QTest::mouseClick(c.sendTo ? form->LblOpenSendTo : form->LblOpenStartup, Qt::LeftButton);
    EXPECT_TRUE(FolderOpener::instance().opened(tree.path(c.opened)));
    for (const char* folder : c.made) {
        SCOPED_TRACE(folder);
        struct stat st {};
        ASSERT_EQ(::stat(tree.path(folder).c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask keeps the permission bits with set-user, set-group and sticky, and drops the
        // file type, so an extra bit of any kind fails.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
    if (c.existing != nullptr) {
        struct stat st {};
        ASSERT_EQ(::stat(tree.path(c.existing).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0755u) << "a folder that is there stays as it is";
    }
}

// In the second case nothing of elsewhere/config exists, so the click makes three levels, all
// private. The test makes the home folder itself, which is why the lists leave it out.
INSTANTIATE_TEST_SUITE_P(
    Homes, OpenFolder,
    ::testing::Values(OpenFolderCase{"Startup on a fresh account",
                                     false,
                                     "XDG_CONFIG_HOME",
                                     nullptr,
                                     nullptr,
                                     {"home/.config", "home/.config/autostart"},
                                     "home/.config/autostart"},
                      OpenFolderCase{"Startup under a configuration folder that is not there yet",
                                     false,
                                     "XDG_CONFIG_HOME",
                                     "elsewhere/config",
                                     nullptr,
                                     {"elsewhere", "elsewhere/config", "elsewhere/config/autostart"},
                                     "elsewhere/config/autostart"},
                      OpenFolderCase{"Startup that is there already",
                                     false,
                                     "XDG_CONFIG_HOME",
                                     nullptr,
                                     "home/.config/autostart",
                                     {},
                                     "home/.config/autostart"},
                      OpenFolderCase{"SendTo on a fresh account",
                                     true,
                                     "XDG_DATA_HOME",
                                     nullptr,
                                     nullptr,
                                     {"home/.local", "home/.local/share", "home/.local/share/applications"},
                                     "home/.local/share/applications"}));

TEST(ShowAboutBox, OpensAModalWindowAndDestroysItWhenItCloses) {
    bool wasModal = false;
    // Set up first, since ShowAboutBox returns only after the window has closed. The Shift key
    // closes it from inside the callback.
    test::whenModalOpens<TInfoForm>([&](TInfoForm& form) {
        wasModal = true;
        QTest::keyClick(&form, Qt::Key_Shift);
    });
    ShowAboutBox();
    EXPECT_TRUE(wasModal);
    // deleteLater() is carried out by an event loop, and none runs here after the call, so pending
    // deletions are sent by hand before looking for the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<TInfoForm*>(w) != nullptr; }));
}

}  // namespace
}  // namespace sorvane
