#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "display/core/DecodedPictureCache.h"
#include "display/rules/UnopenedAhead.h"
#include "platform/FileIdentity.h"

namespace sorvane {

// Decodes pictures for a pane on worker threads, never on the window's,
// and keeps what it decoded in a DecodedPictureCache. Everything but the
// decoding itself happens on the thread that made the loader; results come
// back to it through its event loop.
//
// A handful of std::jthread workers, bounded below the machine's cores,
// serve the picture asked for first and the ones ahead with what is left.
// Standard threads, locks and stop tokens rather than Qt's thread pool:
// their hand-overs are what ThreadSanitizer sees (Qt's own locks are not),
// so the whole pipeline can be checked, and a stop token ends each worker
// when the loader goes.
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
        // Read and written on the loader's thread only.
        std::optional<platform::FileIdentity> seen;
        std::atomic<bool> abandon{false};
    };
    struct Done {
        std::shared_ptr<Job> job;
        std::optional<platform::FileIdentity> identity;
        std::shared_ptr<const FittedPicture> picture;
    };

    [[nodiscard]] bool running(const Key& key) const;
    void start(Key key, std::optional<platform::FileIdentity> seen, bool first);
    void abandon(const std::shared_ptr<Job>& job);
    void work(const std::stop_token& stop);
    void deliver();

    std::function<void(const std::string&)> decoded_;
    DecodedPictureCache cache_;
    // The decodes wanted, waiting or running; on the loader's thread only.
    std::vector<std::shared_ptr<Job>> jobs_;
    UnopenedAhead<Key> unopenedAhead_;

    // Shared with the workers, under mutex_.
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::shared_ptr<Job>> waiting_;
    std::vector<Done> done_;
    // Held by the one worker decoding a huge picture.
    std::mutex hugeDecode_;

    // Last, so that the workers stop and are joined before anything above
    // goes.
    std::vector<std::jthread> workers_;
};

}  // namespace sorvane
