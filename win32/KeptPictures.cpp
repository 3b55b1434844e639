/*
 * Entries stand in order of use: a hit moves to the front, an insert goes in at the front, and
 * eviction takes from the back. bytes_ is the sum of the entries' costs, so it is adjusted
 * wherever an entry comes or goes.
 */
#include "win32/KeptPictures.h"

#include <algorithm>
#include <utility>

namespace sorvane::win32 {

namespace {

// What an entry costs beside its pixels, so that white entries count too.
constexpr std::size_t kEntryBytes = 256;

}  // namespace

KeptPictures::KeptPictures(std::size_t maxBytes) : maxBytes_(maxBytes) {}

std::shared_ptr<const DecodedPicture> KeptPictures::find(const PictureKey& key,
                                                         const platform::FileIdentity& identity) {
    const auto entry =
        std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
    if (entry == entries_.end() || !(entry->identity == identity)) return nullptr;
    // Relinks the node without copying it, so `entry` is still valid for the return below.
    entries_.splice(entries_.begin(), entries_, entry);
    return entry->picture;
}

bool KeptPictures::holds(const PictureKey& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
}

void KeptPictures::insert(PictureKey key, const platform::FileIdentity& identity,
                          std::shared_ptr<const DecodedPicture> picture) {
    const auto old =
        std::find_if(entries_.begin(), entries_.end(), [&key](const Entry& e) { return e.key == key; });
    if (old != entries_.end()) {
        bytes_ -= old->bytes;
        entries_.erase(old);
    }
    const std::size_t cost = kEntryBytes + (picture ? picture->pixels.size() : 0);
    // What the key held is already gone here, so an oversized picture leaves the key empty. The
    // test also ensures that the loop below stops before it reaches the new entry.
    if (cost > maxBytes_) return;
    entries_.push_front(Entry{std::move(key), identity, std::move(picture), cost});
    bytes_ += cost;
    while (bytes_ > maxBytes_) {
        bytes_ -= entries_.back().bytes;
        entries_.pop_back();
    }
}

}  // namespace sorvane::win32
