#include "display/PictureLoader.h"

#include <algorithm>
#include <utility>

#include "display/core/RasterPicture.h"
#include "platform/ReadOnlyFile.h"

namespace sorvane {

namespace {

// The pictures of the window decoded ahead, and the current one, at a large
// pane's size (1920 x 1200 at four bytes a pixel is 9 MB).
constexpr qsizetype kKeptBytes = 48LL * 1024 * 1024;
// The current picture and the ones ahead; a core is left to the window.
constexpr unsigned kMostWorkers = 4;
// A picture larger than this (a panorama, a scan) can take hundreds of
// megabytes while it decodes, by some readers more than a gigabyte.
constexpr long long kHugePixels = 50'000'000;

unsigned workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1U, 1U, kMostWorkers);
}

}  // namespace

PictureLoader::PictureLoader(std::function<void(const std::string&)> decoded, QObject* parent)
    : QObject(parent), decoded_(std::move(decoded)), cache_(kKeptBytes) {
    for (unsigned i = workerCount(); i > 0; --i)
        workers_.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

PictureLoader::~PictureLoader() {
    for (const auto& job : jobs_) job->abandon = true;
    for (auto& worker : workers_) worker.request_stop();
    // The workers wake from the stop request, end the decode they run at
    // its next read, and are joined as workers_ goes.
    workers_.clear();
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
        abandon(job);
        return true;
    });
    if (current) {
        unopenedAhead_.forget(*current);
        const auto job =
            std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j->key == *current; });
        if (job == jobs_.end())
            start(*current, seen, true);
        else if (!(*job)->seen)
            (*job)->seen = seen;  // decoded ahead, and now the one shown
        return;
    }
    for (const Key& key : ahead)
        if (!key.path.empty() && !cache_.holds(key) && !running(key) && !unopenedAhead_.holds(key))
            start(key, std::nullopt, false);
}

void PictureLoader::forget() {
    for (const auto& job : jobs_) abandon(job);
    jobs_.clear();
    unopenedAhead_.clear();
    cache_.clear();
}

void PictureLoader::abandon(const std::shared_ptr<Job>& job) {
    job->abandon = true;
    const std::scoped_lock lock(mutex_);
    std::erase(waiting_, job);
}

void PictureLoader::start(Key key, std::optional<platform::FileIdentity> seen, bool first) {
    auto job = std::make_shared<Job>();
    job->key = std::move(key);
    job->seen = seen;
    jobs_.push_back(job);
    {
        const std::scoped_lock lock(mutex_);
        if (first)
            waiting_.push_front(std::move(job));
        else
            waiting_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PictureLoader::work(const std::stop_token& stop) {
    while (true) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [&] { return !waiting_.empty(); })) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // The identity of the very file decoded, taken from its descriptor
        // before the first read.
        platform::ReadOnlyFile file = platform::ReadOnlyFile::open(job->key.path);
        std::optional<platform::FileIdentity> identity = file.identity();
        const Key& key = job->key;
        // A collapsed pane shows nothing; the file is not even read.
        RasterPicture raster;
        if (key.ownSize || !key.pane.isEmpty())
            raster = LoadRasterPictureFrom(std::move(file), &job->abandon);
        else
            file.close();
        // Huge pictures take much memory while they decode: one at a time.
        std::unique_lock<std::mutex> huge(hugeDecode_, std::defer_lock);
        if (static_cast<long long>(raster.size().width()) * raster.size().height() > kHugePixels) huge.lock();
        auto picture = std::make_shared<const FittedPicture>(
            key.ownSize ? ownSizePicture(raster, key.buffer) : fitPicture(raster, key.pane, key.buffer));
        if (huge.owns_lock()) huge.unlock();
        raster.release();  // the file is closed before the pane hears of it
        if (job->abandon) continue;
        {
            const std::scoped_lock lock(mutex_);
            done_.push_back(Done{std::move(job), identity, std::move(picture)});
        }
        QMetaObject::invokeMethod(this, &PictureLoader::deliver, Qt::QueuedConnection);
    }
}

void PictureLoader::deliver() {
    std::vector<Done> done;
    {
        const std::scoped_lock lock(mutex_);
        done.swap(done_);
    }
    for (Done& d : done) {
        std::erase(jobs_, d.job);
        if (d.job->abandon) continue;
        // A file that could not be opened shows white; that is kept for the
        // state in which the pane found it, so that it is not tried again
        // and again until it changes.
        if (!d.identity) d.identity = d.job->seen;
        if (!d.identity) {
            // Ahead, with no state to keep the white for.
            unopenedAhead_.remember(d.job->key);
            continue;
        }
        cache_.insert(d.job->key, *d.identity, std::move(d.picture));
        decoded_(d.job->key.path);
    }
}

}  // namespace sorvane
