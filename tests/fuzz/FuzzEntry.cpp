// The libFuzzer entry of one target; SORVANE_FUZZ_TARGET names its harness.
#include <cstdlib>

#include <QGuiApplication>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The picture code draws with Qt Gui, which wants its application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!sorvane::fuzz::SORVANE_FUZZ_TARGET(data, size)) std::abort();
    return 0;
}
