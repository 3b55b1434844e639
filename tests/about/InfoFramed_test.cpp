#include <QRect>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "about/Info.h"
#include "about/rules/Placement.h"
#include "platform/SystemFigures.h"
#include "tests/support/PrivateDisplay.h"

// The about window on a real X server under a window manager that frames
// it. The offscreen platform knows a window's frame before it is shown; an
// X window manager tells it only afterwards.

namespace sorvane {
namespace {

TEST(InfoFormFramedClient, IsCentredOnTheWorkAreaWithItsFrame) {
    SORVANE_ONLY_AS_CLIENT_OF_PRIVATE_DISPLAY();
    TInfoForm form(nullptr, [] { return platform::StatusSnapshot{}; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().size() != form.size(); }, 10000))
        << "the window manager put no frame around the window";
    QPoint expected;
    auto centred = [&] {
        QRect area = form.screen()->availableGeometry();
        QRect outer = form.frameGeometry();
        Point at = CentredOnWorkArea(outer.width(), outer.height(),
                                     {area.x(), area.y(), area.width(), area.height()});
        expected = QPoint(at.x, at.y);
        return outer.topLeft() == expected;
    };
    EXPECT_TRUE(QTest::qWaitFor(centred, 5000))
        << "frame at " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " size "
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << ", centred at "
        << expected.x() << "," << expected.y();
}

using InfoFormFramed = test::UnderOpenbox;

TEST_F(InfoFormFramed, IsCentredWithItsFrame) { runClient("InfoFormFramedClient.*"); }

}  // namespace
}  // namespace sorvane
