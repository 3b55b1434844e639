#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include <windows.h>

#include "platform/FileIdentity.h"
#include "win32/DecodedPicture.h"

namespace sorvane::win32 {

// Decodes pictures for one window on a worker thread of its own, never on
// the window's: the window's thread says what it wants, the worker decodes
// it and posts `message` to the window when a decode is done, and the
// window's thread then takes the results. The message only wakes the
// window; the results wait here, under a lock, so nothing is lost or
// leaked when the window is gone before it reads them.
//
// One worker: a picture, once read, is decoded in memory as a whole, and
// one at a time bounds what a huge file takes. A decode that is no longer
// wanted stops at its next read of the file; one inside the decoder
// itself cannot be interrupted and runs to its end, which the destructor
// waits for.
class PictureLoader {
public:
    struct Done {
        PictureKey key;
        // The file state the window saw when it asked, for a file that
        // could not be read then.
        std::optional<platform::FileIdentity> seen;
        std::shared_ptr<const DecodedPicture> picture;
    };

    // Pictures are kept within `limit` pixels.
    PictureLoader(HWND window, UINT message, PixelSize limit);
    // Abandons every decode and waits for the worker.
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // What the window wants now: `current`, when given, is decoded first
    // and alone (`seen` is the state in which the window found its file);
    // without it, `ahead` in its order. Every other decode is abandoned.
    // `ahead` holds only what is not kept yet.
    void want(const std::optional<PictureKey>& current, const std::optional<platform::FileIdentity>& seen,
              const std::vector<PictureKey>& ahead);
    // The decodes done since the last call.
    [[nodiscard]] std::vector<Done> takeDone();
    // Whether a decode is waiting, running or done and not yet taken.
    [[nodiscard]] bool busy();

private:
    struct Job {
        PictureKey key;
        std::optional<platform::FileIdentity> seen;
        std::atomic<bool> abandoned{false};
    };

    // Whether a decode for `key` is waiting or running; under mutex_.
    [[nodiscard]] bool wanted(const PictureKey& key) const;
    void work(const std::stop_token& stop);

    HWND window_;
    UINT message_;
    PixelSize limit_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::shared_ptr<Job>> waiting_;
    std::shared_ptr<Job> running_;
    std::vector<Done> done_;
    // Last, so that the worker stops and is joined before anything above
    // goes.
    std::jthread worker_;
};

}  // namespace sorvane::win32
