#pragma once

#include <cstddef>
#include <list>
#include <memory>

#include "platform/FileIdentity.h"
#include "win32/DecodedPicture.h"

namespace sorvane::win32 {

// The last few decoded pictures of a window, so that stepping back and
// forth, or a picture decoded ahead, costs no decode. An entry is found only
// for the file identity it was decoded from, which the caller takes from a
// fresh look at the path: a file changed or replaced since is read again.
// Bounded in bytes, the least recently used going first. Used on the
// window's thread only.
class KeptPictures {
public:
    explicit KeptPictures(std::size_t maxBytes);

    // The picture kept for `key` if it was decoded from the file state
    // `identity`; nothing for any other state of the file.
    [[nodiscard]] std::shared_ptr<const DecodedPicture> find(const PictureKey& key,
                                                             const platform::FileIdentity& identity);
    // Whether anything is kept for `key`, whatever state of the file.
    [[nodiscard]] bool holds(const PictureKey& key) const;
    // Keeps `picture` for `key` and the file state `identity`, replacing
    // what `key` held, and drops the oldest beyond the bound; a picture
    // larger than the whole bound is not kept.
    void insert(PictureKey key, const platform::FileIdentity& identity,
                std::shared_ptr<const DecodedPicture> picture);

    [[nodiscard]] std::size_t bytes() const { return bytes_; }

private:
    struct Entry {
        PictureKey key;
        platform::FileIdentity identity;
        std::shared_ptr<const DecodedPicture> picture;
        std::size_t bytes;
    };

    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_;  // the most recently used first
};

}  // namespace sorvane::win32
