#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace sorvane::test {

// A tmpfs mounted on `folder` in a mount namespace of this process's own
// (the rest of the system never sees it): GIO keeps no trash on such a
// system-internal mount. Needs CAP_SYS_ADMIN; `error()` tells why it could
// not be made, and the test skips then. The process keeps its own mount
// namespace afterwards; only the tmpfs goes with the object.
class PrivateTmpfs {
public:
    explicit PrivateTmpfs(const std::string& folder) : folder_(folder) {
        if (::unshare(CLONE_NEWNS) != 0) {
            error_ = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
            return;
        }
        // Without this the mount would propagate back to the host's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            error_ = std::string("mount --make-rprivate /: ") + std::strerror(errno);
            return;
        }
        if (::mount("sorvane-test", folder_.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
            error_ = std::string("mount tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~PrivateTmpfs() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    PrivateTmpfs(const PrivateTmpfs&) = delete;
    PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;

    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::string folder_;
    std::string error_;
    bool mounted_ = false;
};

}  // namespace sorvane::test
