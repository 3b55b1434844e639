/*
 * Joins keystrokes into one search prefix and drops the earlier ones after a pause.
 */
#include "ui/TypeAhead.h"

namespace sorvane {

QString TypeAhead::add(const QString& typed, Clock::time_point now) {
    if (!started_ || now - last_ >= kPause) typed_.clear();
    started_ = true;
    last_ = now;
    typed_ += typed;
    return typed_;
}

}  // namespace sorvane
