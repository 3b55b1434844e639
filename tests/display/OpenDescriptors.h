#pragma once

#include <fcntl.h>

namespace sorvane::test {

// How many file descriptors the process has open now (among the first 1024).
inline int openDescriptorCount() {
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd)
        if (::fcntl(fd, F_GETFD) != -1) ++count;
    return count;
}

}  // namespace sorvane::test
