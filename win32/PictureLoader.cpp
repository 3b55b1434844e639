/*
 * Passes decode jobs from the window's thread to one worker and brings the results back, through a
 * queue, a running slot and a done list that share one mutex. A call to want replaces the queue
 * and may flag the running job. The worker moves the front job into the running slot, decodes with
 * the lock released, files the result and posts the message, after which the window's thread
 * collects it with takeDone.
 */
#include "win32/PictureLoader.h"

#include <algorithm>
#include <utility>

#include "platform/windows/ComApartment.h"
#include "win32/PictureDecoder.h"

namespace sorvane::win32 {

// The thread starts inside this initialiser list, which works because worker_ is declared last:
// the mutex, the queue and the other members exist by then.
PictureLoader::PictureLoader(HWND window, UINT message, PixelSize limit)
    : window_(window),
      message_(message),
      limit_(limit),
      worker_([this](const std::stop_token& stop) { work(stop); }) {}

PictureLoader::~PictureLoader() {
    {
        const std::lock_guard lock(mutex_);
        waiting_.clear();
        if (running_) running_->abandoned = true;
    }
    worker_.request_stop();
    worker_.join();
}

bool PictureLoader::wanted(const PictureKey& key) const {
    // An abandoned job does not count, since its flag is never cleared again: a key wanted once
    // more gets a new job.
    if (running_ && !running_->abandoned && running_->key == key) return true;
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [&key](const std::shared_ptr<Job>& job) { return job->key == key; });
}

void PictureLoader::want(const std::optional<PictureKey>& current,
                         const std::optional<platform::FileIdentity>& seen,
                         const std::vector<PictureKey>& ahead) {
    const std::vector<PictureKey> none;
    const std::vector<PictureKey>& keys = current ? none : ahead;
    {
        const std::lock_guard lock(mutex_);
        const bool keepRunning =
            running_ && ((current && running_->key == *current) ||
                         std::find(keys.begin(), keys.end(), running_->key) != keys.end());
        // This and the clearing below come before add, because wanted looks at both. With B
        // running and A, B wanted ahead, B runs on and only A is queued; with C as the current
        // picture, B is flagged and C queued. A key given twice is queued once.
        if (running_ && !keepRunning) running_->abandoned = true;
        waiting_.clear();
        auto add = [this](const PictureKey& key, const std::optional<platform::FileIdentity>& state) {
            if (wanted(key)) return;
            auto job = std::make_shared<Job>();
            job->key = key;
            job->seen = state;
            waiting_.push_back(std::move(job));
        };
        if (current) add(*current, seen);
        for (const PictureKey& key : keys) add(key, std::nullopt);
    }
    wake_.notify_all();
}

std::vector<PictureLoader::Done> PictureLoader::takeDone() {
    const std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

bool PictureLoader::busy() {
    const std::lock_guard lock(mutex_);
    return running_ || !waiting_.empty() || !done_.empty();
}

void PictureLoader::work(const std::stop_token& stop) {
    // The imaging component is COM: an apartment and a factory of this
    // thread's own.
    const platform::ComApartment apartment;
    const PictureDecoder decoder;
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            // The wait gives the predicate's value, so after a stop it ends the thread only when
            // the queue is empty; the destructor therefore empties it first.
            if (!wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) return;
            job = waiting_.front();
            waiting_.pop_front();
            // A decode given up on and wanted again meanwhile may have
            // run to its end: the window sees that one first, and asks
            // again only if the file has changed since.
            if (std::any_of(done_.begin(), done_.end(),
                            [&job](const Done& done) { return done.key == job->key; }))
                continue;
            // Set under the same lock as the pop, so busy never finds the job in neither place.
            running_ = job;
        }
        const PictureKey& key = job->key;
        const PixelSize box = key.box;
        std::optional<DecodedPicture> picture;
        // A picture at its own size is not scaled but cut to the box: 3000x2000 in a box of
        // 800x600 keeps the top-left 800x600. Without COM an empty picture still answers the
        // request; only an abandoned decode leaves none.
        if (apartment.usable())
            picture = decoder.decode(
                key.path,
                [&key, box](PixelSize natural) { return key.ownSize ? natural : fittedSize(natural, box); },
                key.ownSize
                    ? PixelSize{std::min(box.width, limit_.width), std::min(box.height, limit_.height)}
                    : limit_,
                [&stop, &job] { return stop.stop_requested() || job->abandoned; });
        else
            picture = DecodedPicture{};
        bool delivered = false;
        {
            const std::lock_guard lock(mutex_);
            running_.reset();
            // A decode that ran to its end is kept even when no longer
            // wanted: going back to it costs nothing then.
            if (picture && !stop.stop_requested()) {
                done_.push_back(
                    {job->key, job->seen, std::make_shared<const DecodedPicture>(std::move(*picture))});
                delivered = true;
            }
        }
        // Posted once the result is in the list. One takeDone may collect several results, so a
        // later message can find nothing.
        if (delivered) ::PostMessageW(window_, message_, 0, 0);
    }
}

}  // namespace sorvane::win32
