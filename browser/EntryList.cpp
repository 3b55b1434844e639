#include "browser/EntryList.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Collator.h"

namespace sorvane {

namespace {

// The folder part that the paths of one listing share: up to and including
// the last '/' that is not the path's final byte.
std::size_t sharedFolderLength(std::string_view path) {
    if (path.size() < 2) return 0;
    const auto slash = path.rfind('/', path.size() - 2);
    return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

// Entries are appended as they come and put in order once, on the first
// read after a change: a scan of n entries costs O(n) adds and one
// O(n log n) sort, with no moves per insertion. The order is the one that
// inserting each new path at the first position comparing greater than or
// equal to it would give, since no two entries held compare equal (under
// ByteIdentical, equal keys are ordered by the paths' bytes).
//
// The paths of a listing share their folder, so when the collator allows it
// the keys leave out that shared beginning (`base`); a path that does not
// share it turns every key back into a whole one.
struct EntryList::Impl {
    struct Entry {
        std::string path;
        std::size_t keyOffset = 0;  // the path's sort key, in `keys`
        std::size_t keyLength = 0;
        std::size_t hash = 0;  // of what makes two entries the same
        int flag = 0;
    };

    const platform::Collator& collator;
    const bool byBytes;
    std::vector<Entry> entries;
    std::string keys;
    std::string base;
    bool wholeKeys = false;  // set once a path did not share `base`, until cleared
    // Open addressing over positions in `entries`, to find duplicates
    // without a node per entry; kFree marks an empty slot.
    static constexpr std::uint32_t kFree = UINT32_MAX;
    std::vector<std::uint32_t> slots;
    mutable std::vector<std::uint32_t> order;
    mutable bool ordered = true;

    Impl(const platform::Collator& c, Duplicates duplicates)
        : collator(c), byBytes(duplicates == Duplicates::ByteIdentical) {}

    [[nodiscard]] std::string_view key(std::uint32_t index) const {
        const Entry& entry = entries[index];
        return std::string_view(keys).substr(entry.keyOffset, entry.keyLength);
    }
    // What makes two entries the same: the key, or under ByteIdentical the
    // path itself.
    [[nodiscard]] std::string_view identity(std::uint32_t index) const {
        return byBytes ? std::string_view(entries[index].path) : key(index);
    }

    [[nodiscard]] std::size_t hashOf(std::uint32_t index) const {
        return std::hash<std::string_view>{}(identity(index));
    }

    // Files the entry at `index`, the last one, under its hash; false when
    // an entry that is the same is filed already.
    bool file(std::uint32_t index) {
        if ((entries.size() + 1) * 2 > slots.size())
            refile(std::max<std::size_t>(16, slots.size() * 2), index);
        Entry& entry = entries[index];
        entry.hash = hashOf(index);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = entry.hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t held = slots[slot];
            if (held == kFree) {
                slots[slot] = index;
                return true;
            }
            if (entries[held].hash == entry.hash && identity(held) == identity(index)) return false;
        }
    }

    // Files the first `count` entries again in `size` slots (a power of
    // two), with their hashes made anew.
    void refile(std::size_t size, std::uint32_t count) {
        slots.assign(size, kFree);
        const std::size_t mask = size - 1;
        for (std::uint32_t i = 0; i < count; ++i) {
            entries[i].hash = hashOf(i);
            std::size_t slot = entries[i].hash & mask;
            while (slots[slot] != kFree) slot = (slot + 1) & mask;
            slots[slot] = i;
        }
    }

    [[nodiscard]] bool less(std::uint32_t a, std::uint32_t b) const {
        if (const int byKey = key(a).compare(key(b)); byKey != 0) return byKey < 0;
        return byBytes && entries[a].path < entries[b].path;
    }

    [[nodiscard]] bool sharesBase(std::string_view path) const {
        return path.size() >= base.size() && path.compare(0, base.size(), base) == 0 &&
               collator.splitsAt(path, base.size());
    }

    void useWholeKeys() {
        base.clear();
        wholeKeys = true;
        keys.clear();
        for (Entry& entry : entries) {
            entry.keyOffset = keys.size();
            collator.appendSortKey(entry.path, keys);
            entry.keyLength = keys.size() - entry.keyOffset;
        }
        // Whole keys equate exactly the paths the partial ones did; only the
        // hashes change.
        refile(slots.size(), static_cast<std::uint32_t>(entries.size()));
    }

    bool add(std::string path, int flag) {
        if (entries.empty() && !wholeKeys) {
            base.assign(path, 0, sharedFolderLength(path));
            if (!base.empty() && !collator.splitsAt(path, base.size())) base.clear();
        } else if (!base.empty() && !sharesBase(path)) {
            useWholeKeys();
        }
        const std::size_t keyOffset = keys.size();
        collator.appendSortKey(std::string_view(path).substr(base.size()), keys);
        const auto index = static_cast<std::uint32_t>(entries.size());
        entries.push_back({std::move(path), keyOffset, keys.size() - keyOffset, 0, flag});
        if (!file(index)) {
            // A duplicate: the entry already present keeps its place and flag.
            keys.resize(keyOffset);
            entries.pop_back();
            return false;
        }
        ordered = false;
        return true;
    }

    void clear() {
        slots.clear();
        entries.clear();
        keys.clear();
        base.clear();
        wholeKeys = false;
        order.clear();
        ordered = true;
    }

    // Sorts by the first sixteen key bytes held beside each index, so that
    // most comparisons touch neither the keys nor the paths.
    void sort() const {
        struct Item {
            std::uint64_t high;
            std::uint64_t low;
            std::uint32_t index;
        };
        // The heads start after what every key shares (names of one
        // listing often begin alike).
        std::size_t shared = entries.empty() ? 0 : key(0).size();
        for (std::uint32_t i = 1; i < entries.size() && shared > 0; ++i) {
            const std::string_view first = key(0).substr(0, shared);
            const std::string_view other = key(i);
            shared = static_cast<std::size_t>(
                std::mismatch(first.begin(), first.end(), other.begin(), other.end()).first - first.begin());
        }
        const auto bigEndian = [](std::string_view bytes, std::size_t from) {
            std::uint64_t value = 0;
            for (std::size_t b = from; b < from + 8; ++b)
                value = value << 8 | (b < bytes.size() ? static_cast<unsigned char>(bytes[b]) : 0U);
            return value;
        };
        std::vector<Item> items(entries.size());
        for (std::uint32_t i = 0; i < items.size(); ++i) {
            const std::string_view k = key(i).substr(shared);
            items[i] = {bigEndian(k, 0), bigEndian(k, 8), i};
        }
        // Zero padding keeps the heads' order that of the keys: a shorter
        // key that differs by its padding is a prefix of the longer one.
        std::sort(items.begin(), items.end(), [this](const Item& a, const Item& b) {
            if (a.high != b.high) return a.high < b.high;
            if (a.low != b.low) return a.low < b.low;
            return less(a.index, b.index);
        });
        order.resize(items.size());
        std::transform(items.begin(), items.end(), order.begin(),
                       [](const Item& item) { return item.index; });
        ordered = true;
    }

    [[nodiscard]] const Entry* at(int position) const {
        if (!ordered) sort();
        if (position < 0 || static_cast<std::size_t>(position) >= order.size()) return nullptr;
        return &entries[order[static_cast<std::size_t>(position)]];
    }
};

EntryList::EntryList(const platform::Collator& collator, Duplicates duplicates)
    : impl_(new Impl(collator, duplicates)) {}

EntryList::~EntryList() { delete impl_; }

EntryList::EntryList(EntryList&& other) noexcept : impl_(std::exchange(other.impl_, nullptr)) {}

EntryList& EntryList::operator=(EntryList&& other) noexcept {
    if (this != &other) {
        delete impl_;
        impl_ = std::exchange(other.impl_, nullptr);
    }
    return *this;
}

void EntryList::clear() {
    if (impl_ != nullptr) impl_->clear();
}

bool EntryList::add(std::string path, int flag) {
    return impl_ != nullptr && impl_->add(std::move(path), flag);
}

int EntryList::count() const { return impl_ == nullptr ? 0 : static_cast<int>(impl_->entries.size()); }

const std::string& EntryList::path(int index) const {
    static const std::string none;
    const Impl::Entry* entry = impl_ == nullptr ? nullptr : impl_->at(index);
    return entry != nullptr ? entry->path : none;
}

int EntryList::flag(int index) const {
    const Impl::Entry* entry = impl_ == nullptr ? nullptr : impl_->at(index);
    return entry != nullptr ? entry->flag : 0;
}

}  // namespace sorvane
