/*
 * Claims a folder by taking a non-blocking flock on a file inside it and keeping the descriptor
 * open. The descriptor is the whole state: -1 means nothing is held, which makes repeated Release
 * calls harmless.
 */
#include "engine/platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

DataDirLock::~DataDirLock() { Release(); }

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dir, std::string& why) {
    // An earlier hold goes first, so a failed Acquire leaves nothing held, not even the previous
    // folder.
    Release();
    const std::filesystem::path file = dir / kFileName;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and prolonging the
    // lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + file.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may overwrite errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            why = "another program is using the data folder " + dir.string();
            return Result::HeldByOther;
        }
        why = "cannot lock " + file.string() + ": " + std::strerror(err);
        return Result::Unavailable;
    }
    mFd = fd;
    return Result::Held;
}

void DataDirLock::Release() {
    if (mFd < 0) return;
    ::close(mFd);  // closing the descriptor drops the lock
    mFd = -1;
}

}  // namespace engine
