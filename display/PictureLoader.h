#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QThreadPool>

#include "display/core/DecodedPictureCache.h"
#include "platform/FileIdentity.h"

namespace sorvane {

// Decodes pictures for a pane on worker threads, never on the window's,
// and keeps what it decoded in a DecodedPictureCache. Everything but the
// decoding itself happens on the thread that made the loader; results come
// back to it through its event loop.
//
// A thread pool of its own rather than a thread per decode: a handful of
// threads, bounded below the machine's cores, serve the picture asked for
// first (a higher priority) and the ones ahead with what is left, and are
// reused from picture to picture.
class PictureLoader : public QObject {
public:
    using Key = DecodedPictureCache::Key;

    // `decoded(path)` is called after a decode for `path` came back and was
    // kept.
    explicit PictureLoader(std::function<void(const std::string&)> decoded, QObject* parent = nullptr);
    // Abandons every decode and waits for the workers, whose reads fail from
    // then on, so that they end at their next read.
    ~PictureLoader() override;
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // The picture kept for `key`, if it was decoded from the file state
    // `identity`.
    [[nodiscard]] std::shared_ptr<const FittedPicture> find(const Key& key,
                                                            const platform::FileIdentity& identity);

    // What the pane wants now: `current`, when given, is decoded first and
    // alone; without it, the pictures of `ahead` that are not kept yet are
    // decoded, in their order, on the threads that are free. Every decode
    // for anything else is abandoned and its result dropped. `seen` is the
    // state of the current picture's file as the pane found it: when the
    // file cannot be read, the white that it shows is kept for that state.
    void want(const std::optional<Key>& current, const std::optional<platform::FileIdentity>& seen,
              const std::vector<Key>& ahead);

    // Abandons every decode and drops everything kept.
    void forget();

    // Whether any decode is still wanted and running or waiting.
    [[nodiscard]] bool busy() const { return !jobs_.empty(); }
    [[nodiscard]] qsizetype keptBytes() const { return cache_.bytes(); }

private:
    struct Job {
        Key key;
        std::optional<platform::FileIdentity> seen;
        std::atomic<bool> abandon{false};
    };

    [[nodiscard]] bool running(const Key& key) const;
    void start(Key key, std::optional<platform::FileIdentity> seen, int priority);
    void finished(const std::shared_ptr<Job>& job, std::optional<platform::FileIdentity> identity,
                  std::shared_ptr<const FittedPicture> picture);

    std::function<void(const std::string&)> decoded_;
    DecodedPictureCache cache_;
    std::vector<std::shared_ptr<Job>> jobs_;
    QThreadPool pool_;
};

}  // namespace sorvane
