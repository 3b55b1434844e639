#pragma once

#include <chrono>

#include <QString>

namespace sorvane {

// The characters typed into a list, gathered until a pause: a character
// typed 500 ms or more after the one before starts afresh.
class TypeAhead {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPause{500};

    // Adds `typed` at the moment `now`; returns everything typed since the
    // last pause, `typed` included.
    QString add(const QString& typed, Clock::time_point now);

private:
    QString typed_;
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace sorvane
