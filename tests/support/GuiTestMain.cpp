// main() for tests that need real Qt widgets: one QApplication for the whole
// test program, on whatever platform QT_QPA_PLATFORM names (offscreen in ctest).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
