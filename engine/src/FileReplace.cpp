// Replacing a small file's content safely (engine/Files.hpp). The platform's part is
// replaceFile alone; everything it promises is described in the header.
#include "engine/Files.hpp"

#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <cstdio>
#include <system_error>
#endif

namespace engine::files {

namespace {

WriteResult failed(std::string reason) {
    return {false, std::move(reason)};
}

} // namespace

#if defined(__unix__) || defined(__APPLE__)

namespace {

std::string lastError() {
    return std::strerror(errno);
}

// Errors that say the folder refuses a new entry (while the file itself may be writable).
bool folderRefuses(int err) {
    return err == EACCES || err == EPERM;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Closes now and says whether the close reported an error.
    bool close() {
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

// Writes every byte at the offset.
bool writeAt(int fd, std::string_view bytes, off_t offset, std::string& why) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            why = lastError();
            return false;
        }
        if (n == 0) {
            why = "nothing could be written";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool flush(int fd, std::string& why) {
    if (::fsync(fd) == 0) return true;
    why = lastError();
    return false;
}

// The whole content of an open regular file of the given size.
bool readBack(int fd, std::size_t size, std::string& out) {
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes a folder's entries, so that a rename in it survives a power cut.
void syncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The fallback when the folder refuses a new file: the file itself is rewritten. It must never
// end up holding less than its old content, so the room for the new bytes is reserved first
// (a full disk then fails before anything changed), the new bytes are written over the old,
// the file is shrunk last, and a write that fails part way puts the old bytes back.
WriteResult writeInPlace(const std::filesystem::path& target, std::string_view bytes) {
    Fd f{::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) return failed(errno == ELOOP ? "it is a link" : lastError());
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return failed(lastError());
    if (!S_ISREG(st.st_mode)) return failed("it is not a regular file");
    // Another name for the same file may lie outside the folder.
    if (st.st_nlink != 1) return failed("it has other names (hard links)");
    const std::size_t oldSize = static_cast<std::size_t>(st.st_size);
    std::string old;
    if (!readBack(f.fd, oldSize, old)) return failed("its content cannot be read back");

    std::string why;
    if (bytes.size() > oldSize) {
        const int err = ::posix_fallocate(f.fd, 0, static_cast<off_t>(bytes.size()));
        if (err != 0) {
            // Whatever was added stays beyond the old content: cut it off again.
            [[maybe_unused]] const int undo = ::ftruncate(f.fd, static_cast<off_t>(oldSize));
            return failed(std::strerror(err));
        }
    }
    bool ok = writeAt(f.fd, bytes, 0, why);
    if (ok && bytes.size() < oldSize && ::ftruncate(f.fd, static_cast<off_t>(bytes.size())) != 0) {
        why = lastError();
        ok = false;
    }
    ok = ok && flush(f.fd, why);
    if (!ok) {
        std::string ignored;
        if (writeAt(f.fd, old, 0, ignored)) {
            [[maybe_unused]] const int undo = ::ftruncate(f.fd, static_cast<off_t>(oldSize));
        }
        ::fsync(f.fd);
        return failed(why);
    }
    if (!f.close()) return failed(lastError());
    return {true, {}};
}

} // namespace

WriteResult replaceFile(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path tmp = target.string() + ".tmp";
    auto orInPlace = [&](int err) {
        WriteResult inPlace = writeInPlace(target, bytes);
        if (!inPlace.ok) inPlace.reason = std::strerror(err) + std::string("; in place: ") + inPlace.reason;
        return inPlace;
    };
    // A stale temporary file, or anything planted under its name, goes first: unlinking a
    // link removes the link, never what it points at.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        const int err = errno;
        if (folderRefuses(err)) return orInPlace(err);
        return failed(std::strerror(err));
    }
    Fd f{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (f.fd < 0) {
        const int err = errno;
        if (folderRefuses(err)) return orInPlace(err);
        return failed(std::strerror(err));
    }
    std::string why;
    bool ok = writeAt(f.fd, bytes, 0, why) && flush(f.fd, why);
    if (!f.close() && ok) {
        why = lastError();
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        why = lastError();
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return failed(why);
    }
    syncFolder(target.parent_path());
    return {true, {}};
}

#else

WriteResult replaceFile(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path tmp = target.string() + ".tmp";
    std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) return failed("the temporary file cannot be created");
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, target, ec);
    if (!ok || ec) {
        std::string why = ec ? ec.message() : "write error";
        std::filesystem::remove(tmp, ec);
        return failed(why);
    }
    return {true, {}};
}

#endif

} // namespace engine::files
