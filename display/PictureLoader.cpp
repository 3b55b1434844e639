#include "display/PictureLoader.h"

#include <algorithm>
#include <utility>

#include "display/core/RegularFile.h"

namespace sorvane {

namespace {

// A few pictures of a large pane (1920 x 1200 at four bytes a pixel is
// 9 MB): the current one, the ones ahead and the one behind.
constexpr qsizetype kKeptBytes = 64LL * 1024 * 1024;
// The current picture, then the ones ahead; a thread is left to the window.
constexpr int kMostWorkers = 4;
constexpr int kCurrentPriority = 1;
constexpr int kAheadPriority = 0;

}  // namespace

PictureLoader::PictureLoader(std::function<void(const std::string&)> decoded, QObject* parent)
    : QObject(parent), decoded_(std::move(decoded)), cache_(kKeptBytes) {
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, kMostWorkers));
}

PictureLoader::~PictureLoader() {
    for (const auto& job : jobs_) job->abandon = true;
    pool_.waitForDone();
}

std::shared_ptr<const FittedPicture> PictureLoader::find(const Key& key,
                                                         const platform::FileIdentity& identity) {
    return cache_.find(key, identity);
}

bool PictureLoader::running(const Key& key) const {
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& job) { return job->key == key; });
}

void PictureLoader::want(const std::optional<Key>& current, const std::optional<platform::FileIdentity>& seen,
                         const std::vector<Key>& ahead) {
    auto wanted = [&](const Key& key) {
        return (current && key == *current) || std::find(ahead.begin(), ahead.end(), key) != ahead.end();
    };
    std::erase_if(jobs_, [&](const std::shared_ptr<Job>& job) {
        if (wanted(job->key)) return false;
        job->abandon = true;
        return true;
    });
    if (current) {
        const auto job =
            std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->key == *current; });
        if (job == jobs_.end())
            start(*current, seen, kCurrentPriority);
        else if (!(*job)->seen)
            (*job)->seen = seen;  // decoded ahead, and now the one shown
        return;
    }
    for (const Key& key : ahead)
        if (!key.path.empty() && !cache_.holds(key) && !running(key))
            start(key, std::nullopt, kAheadPriority);
}

void PictureLoader::forget() {
    for (const auto& job : jobs_) job->abandon = true;
    jobs_.clear();
    cache_.clear();
}

void PictureLoader::start(Key key, std::optional<platform::FileIdentity> seen, int priority) {
    auto job = std::make_shared<Job>();
    job->key = std::move(key);
    job->seen = seen;
    jobs_.push_back(job);
    pool_.start(
        [this, job] {
            if (job->abandon) return;
            // The identity of the very file decoded, taken from its
            // descriptor before the first read.
            const int fd = openRegularFile(job->key.path);
            std::optional<platform::FileIdentity> identity = platform::openFileIdentity(fd);
            auto picture = std::make_shared<const FittedPicture>(
                decodeFitted(fd, job->key.pane, job->key.buffer, &job->abandon));
            if (job->abandon) return;
            QMetaObject::invokeMethod(
                this, [this, job, identity, picture] { finished(job, identity, picture); },
                Qt::QueuedConnection);
        },
        priority);
}

void PictureLoader::finished(const std::shared_ptr<Job>& job, std::optional<platform::FileIdentity> identity,
                             std::shared_ptr<const FittedPicture> picture) {
    std::erase(jobs_, job);
    if (job->abandon) return;
    // A file that could not be opened shows white; that is kept for the
    // state in which the pane found it, so that it is not tried again and
    // again until it changes.
    if (!identity) identity = job->seen;
    if (!identity) return;
    cache_.insert(job->key, *identity, std::move(picture));
    decoded_(job->key.path);
}

}  // namespace sorvane
