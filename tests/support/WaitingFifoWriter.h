#pragma once

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sorvane::test {

// A writer waiting in its open of the FIFO at `path` for a reader to come,
// as a program that feeds a FIFO does. Any open of the FIFO for reading,
// non-blocking or not, releases it, even when closed at once. Whether that
// has happened is read from the writer thread's state in the kernel: a
// released writer is never waiting in that open again.
class WaitingFifoWriter {
public:
    explicit WaitingFifoWriter(const std::string& path)
        : fifo_(::open(path.c_str(), O_PATH | O_CLOEXEC)), thread_([this, path] {
              tid_ = static_cast<int>(::gettid());
              const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
              released_ = true;
              if (fd >= 0) ::close(fd);
          }) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!waiting() && !released_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Releases the writer, if nothing has, through the FIFO it waits on.
    ~WaitingFifoWriter() {
        if (!released_ && fifo_ >= 0) {
            const std::string link = "/proc/self/fd/" + std::to_string(fifo_);
            const int reader = ::open(link.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (reader >= 0) ::close(reader);
        }
        thread_.join();
        if (fifo_ >= 0) ::close(fifo_);
    }
    WaitingFifoWriter(const WaitingFifoWriter&) = delete;
    WaitingFifoWriter& operator=(const WaitingFifoWriter&) = delete;

    // Whether the writer is still waiting for its first reader now.
    [[nodiscard]] bool waiting() const {
        const int tid = tid_;
        if (tid == 0 || released_) return false;
        const std::string task = "/proc/self/task/" + std::to_string(tid) + "/";
        // A task that is running or runnable shows "running" here; a waiting
        // one the call it waits in.
        const std::string call = readText(task + "syscall");
        if (call.rfind(std::to_string(SYS_openat) + " ", 0) != 0) return false;
        const std::string stat = readText(task + "stat");
        const auto end = stat.rfind(')');
        if (end == std::string::npos || end + 2 >= stat.size() || stat[end + 2] != 'S') return false;
        // Where the kernel names the function it waits in, it must be the
        // FIFO's wait for a partner, not some other wait inside the open.
        const std::string where = readText(task + "wchan");
        return where.empty() || where == "0" || where.find("fifo") != std::string::npos ||
               where.find("partner") != std::string::npos;
    }

private:
    static std::string readText(const std::string& path) {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    int fifo_;
    std::atomic<int> tid_{0};
    std::atomic<bool> released_{false};
    std::thread thread_;
};

}  // namespace sorvane::test
