#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace sorvane {

// The pictures ahead of the one shown whose file could not be opened for a
// decode (a FIFO, a file gone or unreadable): they are not asked for ahead
// again, at every paint of the picture shown, until they are shown
// themselves or the pane starts over. Only the few rows ahead are ever
// asked for, so a handful is remembered, the oldest forgotten first.
template <typename Key>
class UnopenedAhead {
public:
    void remember(Key key) {
        if (keys_.size() >= kMost) keys_.erase(keys_.begin());
        keys_.push_back(std::move(key));
    }
    void forget(const Key& key) { std::erase(keys_, key); }
    void clear() { keys_.clear(); }
    [[nodiscard]] bool holds(const Key& key) const {
        return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
    }

private:
    static constexpr std::size_t kMost = 16;
    std::vector<Key> keys_;
};

}  // namespace sorvane
