// The libFuzzer entry of one target; SORVANE_FUZZ_TARGET names its harness.
#include <cstdlib>

#include <QGuiApplication>
#include <QThreadPool>

#include "tests/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The picture code draws with Qt Gui, which wants its application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Qt converts and scales large images on its thread pool, whose idle
    // threads end after a while; one that ends while LeakSanitizer stops
    // every thread for its check at the end of a run makes the check
    // itself crash. The pool's threads are kept to the end instead.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!sorvane::fuzz::SORVANE_FUZZ_TARGET(data, size)) std::abort();
    return 0;
}
