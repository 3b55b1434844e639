#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sorvane::test {

// A file system mounted on `folder` in a mount namespace of this process's
// own, which the rest of the system never sees:
//  - Kind::Tmpfs: a tmpfs, a system-internal mount on which GIO keeps no trash;
//  - Kind::DiskImage: an ext2 file system in the file `image` (made here with
//    mkfs.ext2) on a loop device, a file system of its own with a top
//    directory in which GIO makes .Trash-$uid.
// Needs CAP_SYS_ADMIN (and for a disk image, loop devices and mkfs.ext2);
// `error()` tells why it could not be made, and the test skips then. The
// process stays in its own mount namespace afterwards; the mount goes with
// the object, and the loop device with it.
class PrivateMount {
public:
    enum class Kind { Tmpfs, DiskImage };

    PrivateMount(Kind kind, const std::string& folder, const std::string& image = {}) : folder_(folder) {
        if (!enterPrivateNamespace()) return;
        if (kind == Kind::Tmpfs)
            mounted_ = ::mount("sorvane-test", folder_.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0 ||
                       fail("mount tmpfs");
        else
            mounted_ = makeExt2(image) && mountImage(image);
    }
    ~PrivateMount() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    PrivateMount(const PrivateMount&) = delete;
    PrivateMount& operator=(const PrivateMount&) = delete;

    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    // Notes why the mount could not be made; false, for the caller to return.
    bool fail(const std::string& what) {
        if (error_.empty()) error_ = what + ": " + std::strerror(errno);
        return false;
    }

    bool enterPrivateNamespace() {
        if (::unshare(CLONE_NEWNS) != 0) return fail("unshare(CLONE_NEWNS)");
        // Without this a mount would propagate back to the host's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return fail("mount --make-rprivate /");
        return true;
    }

    bool makeExt2(const std::string& image) {
        const int fd = ::open(image.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return fail("create " + image);
        const bool sized = ::ftruncate(fd, 8 << 20) == 0;
        ::close(fd);
        if (!sized) return fail("size " + image);
        for (const char* tool : {"/usr/sbin/mkfs.ext2", "/sbin/mkfs.ext2"}) {
            if (::access(tool, X_OK) != 0) continue;
            std::string quiet = "-q", force = "-F", target = image;
            char* argv[] = {const_cast<char*>(tool), quiet.data(), force.data(), target.data(), nullptr};
            pid_t child = 0;
            if (::posix_spawn(&child, tool, nullptr, nullptr, argv, environ) != 0) continue;
            int status = 0;
            if (::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return true;
            error_ = std::string(tool) + " failed";
            return false;
        }
        error_ = "no mkfs.ext2";
        return false;
    }

    // Attaches the image to a free loop device and mounts it. The device
    // clears itself on its last close, so it stays open until mounted.
    bool mountImage(const std::string& image) {
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (control < 0) return fail("open /dev/loop-control");
        const int imageFd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
        int loop = -1;
        std::string device;
        // Another process may take the free device first: ask again.
        for (int attempt = 0; attempt < 8 && loop < 0 && imageFd >= 0; ++attempt) {
            const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
            if (number < 0) break;
            device = "/dev/loop" + std::to_string(number);
            loop = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
            if (loop < 0) break;
            if (::ioctl(loop, LOOP_SET_FD, imageFd) != 0) {
                ::close(loop);
                loop = -1;
                continue;
            }
            loop_info64 info{};
            info.lo_flags = LO_FLAGS_AUTOCLEAR;
            if (::ioctl(loop, LOOP_SET_STATUS64, &info) != 0) {
                ::ioctl(loop, LOOP_CLR_FD, 0);
                ::close(loop);
                loop = -1;
                break;
            }
        }
        const bool attached = loop >= 0 || fail("attach a loop device");
        if (imageFd >= 0) ::close(imageFd);
        ::close(control);
        if (!attached) return false;
        const bool mounted =
            ::mount(device.c_str(), folder_.c_str(), "ext2", 0, nullptr) == 0 || fail("mount " + device);
        if (!mounted) ::ioctl(loop, LOOP_CLR_FD, 0);
        ::close(loop);
        return mounted;
    }

    std::string folder_;
    std::string error_;
    bool mounted_ = false;
};

}  // namespace sorvane::test
