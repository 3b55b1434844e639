#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include <QSize>

#include "display/core/FittedPicture.h"
#include "platform/FileIdentity.h"

namespace sorvane {

// Pictures decoded for a pane, kept so that stepping back and forth, or a
// picture decoded ahead, costs no decode. An entry belongs to a path (bytes),
// a pane and buffer size, and the identity that the file had when it was
// opened for the decode: it is found only for that same identity, which the
// caller takes from a fresh look at the path, so a file changed or replaced
// since is read again. Bounded in bytes; the least recently used go first.
// Used on one thread.
class DecodedPictureCache {
public:
    struct Key {
        std::string path;
        QSize pane;
        QSize buffer;
        // The picture at its own size within the buffer (the viewer),
        // rather than fitted into the pane.
        bool ownSize = false;

        friend bool operator==(const Key&, const Key&) = default;
    };

    explicit DecodedPictureCache(qsizetype maxBytes);

    // The picture kept for `key` if it was decoded from the file `identity`
    // names; nothing for any other state of the file.
    [[nodiscard]] std::shared_ptr<const FittedPicture> find(const Key& key,
                                                            const platform::FileIdentity& identity);
    // Whether anything is kept for `key`, whatever state of the file.
    [[nodiscard]] bool holds(const Key& key) const;
    // Keeps `picture`, replacing what `key` held, and drops the oldest
    // entries beyond the bound; a picture larger than the bound is not kept.
    void insert(Key key, const platform::FileIdentity& identity,
                std::shared_ptr<const FittedPicture> picture);
    void clear();

    [[nodiscard]] qsizetype bytes() const { return bytes_; }

private:
    struct Entry {
        Key key;
        platform::FileIdentity identity;
        std::shared_ptr<const FittedPicture> picture;
    };

    std::list<Entry>::iterator lookup(const Key& key);

    qsizetype maxBytes_;
    qsizetype bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
};

}  // namespace sorvane
