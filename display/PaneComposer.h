#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QSize>

#include "display/PictureLoader.h"
#include "platform/FileIdentity.h"

namespace sorvane {

// Composes a pane's picture in its buffer from pictures decoded on worker
// threads. Each composition looks at the file afresh (its identity: device,
// inode, size, times); the picture is drawn only from a decode of that very
// state of the file, never from an older one. When none is at hand, the
// decode is started and the buffer keeps what it showed (white where the
// pane grew, and white if it showed an older state of the same file) until
// the decode is done and the pane paints again.
class PaneComposer {
public:
    using Key = PictureLoader::Key;

    // `decoded(path)` is called once a decode for `path` is kept.
    explicit PaneComposer(std::function<void(const std::string&)> decoded);

    // Composes the picture `key` names in `buffer` for a pane of `pane`
    // pixels; once it is drawn, the pictures of `ahead` are decoded.
    void compose(QImage& buffer, QSize pane, const Key& key, const std::vector<Key>& ahead);

    // The size of the picture kept for `key` for its file as it is now.
    [[nodiscard]] std::optional<QSize> keptPictureSize(const Key& key);

    // Whether the last composition waits for a decode.
    [[nodiscard]] bool waiting() const { return waiting_; }
    [[nodiscard]] PictureLoader& loader() { return loader_; }
    [[nodiscard]] const PictureLoader& loader() const { return loader_; }

private:
    void keepShown(QImage& buffer, QSize pane, const std::string& path,
                   const std::optional<platform::FileIdentity>& identity);

    PictureLoader loader_;
    // What the buffer holds: the pane size composed and the file state
    // drawn (none for white).
    QSize composedPane_;
    std::string shownPath_;
    std::optional<platform::FileIdentity> shownIdentity_;
    bool waiting_ = false;
};

}  // namespace sorvane
