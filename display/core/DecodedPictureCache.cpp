/*
 * Keeps a list ordered by use and a running byte total that insert and clear hold equal to the sum
 * of the entries' sizes. A hit in find moves its entry to the front, and insert evicts from the
 * back. A lookup through holds leaves the order alone.
 */
#include "display/core/DecodedPictureCache.h"

#include <algorithm>
#include <utility>

namespace sorvane {

DecodedPictureCache::DecodedPictureCache(qsizetype maxBytes) : maxBytes_(maxBytes) {}

std::list<DecodedPictureCache::Entry>::iterator DecodedPictureCache::lookup(const Key& key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
}

std::shared_ptr<const FittedPicture> DecodedPictureCache::find(const Key& key,
                                                               const platform::FileIdentity& identity) {
    const auto it = lookup(key);
    if (it == entries_.end() || !(it->identity == identity)) return nullptr;
    entries_.splice(entries_.begin(), entries_, it);
    return it->picture;
}

bool DecodedPictureCache::holds(const Key& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
}

void DecodedPictureCache::insert(Key key, const platform::FileIdentity& identity,
                                 std::shared_ptr<const FittedPicture> picture) {
    if (const auto it = lookup(key); it != entries_.end()) {
        bytes_ -= it->picture->bytes();
        entries_.erase(it);
    }
    // The old entry is already gone here, so a null or oversized picture leaves nothing under the
    // key.
    if (!picture || picture->bytes() > maxBytes_) return;
    bytes_ += picture->bytes();
    entries_.push_front(Entry{std::move(key), identity, std::move(picture)});
    // Stops at the latest with the new entry alone, since that one fits the bound by itself.
    while (bytes_ > maxBytes_) {
        bytes_ -= entries_.back().picture->bytes();
        entries_.pop_back();
    }
}

void DecodedPictureCache::clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace sorvane
