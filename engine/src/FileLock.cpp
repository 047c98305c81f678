// Advisory locks on a lock file (engine/Files.hpp): open file description locks on Linux, so
// that two holders in one process exclude each other as two processes do; LockFileEx on
// Windows, which locks per handle. The browser keeps one page per record by itself.
#include "engine/Files.hpp"

#if defined(__EMSCRIPTEN__)
#elif defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#elif defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace engine::files {

#if defined(__EMSCRIPTEN__)

FileLock::State FileLock::lock(const std::filesystem::path&, int, bool) {
    return State::Unavailable;
}

void FileLock::unlock() {}

#elif defined(__unix__) || defined(__APPLE__)

FileLock::State FileLock::lock(const std::filesystem::path& file, int slot, bool wait) {
    unlock();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return State::Unavailable;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = slot;
    fl.l_len = 1;
#if defined(F_OFD_SETLK)
    const int cmd = wait ? F_OFD_SETLKW : F_OFD_SETLK;
#else
    const int cmd = wait ? F_SETLKW : F_SETLK;
#endif
    int r;
    do {
        r = ::fcntl(fd, cmd, &fl);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int err = errno;
        ::close(fd);
        return err == EAGAIN || err == EACCES ? State::HeldElsewhere : State::Unavailable;
    }
    handle_ = fd;
    return State::Held;
}

void FileLock::unlock() {
    if (handle_ == kNone) return;
    ::close(static_cast<int>(handle_)); // closing the description lets its locks go
    handle_ = kNone;
}

#elif defined(_WIN32)

FileLock::State FileLock::lock(const std::filesystem::path& file, int slot, bool wait) {
    unlock();
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return State::Unavailable;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(slot);
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (!LockFileEx(h, flags, 0, 1, 0, &at)) {
        const DWORD err = GetLastError();
        CloseHandle(h);
        return err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING ? State::HeldElsewhere
                                                                      : State::Unavailable;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return State::Held;
}

void FileLock::unlock() {
    if (handle_ == kNone) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_)); // closing the handle lets its locks go
    handle_ = kNone;
}

#else

FileLock::State FileLock::lock(const std::filesystem::path&, int, bool) {
    return State::Unavailable;
}

void FileLock::unlock() {}

#endif

} // namespace engine::files
