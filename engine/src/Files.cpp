/*
 * Reads regular files into memory under a byte limit, converts paths to and from UTF-8, and opens
 * C streams by path. Both public readers go through readUpTo, which has one body for Unix-like
 * systems and one built on the Windows API, and they differ only in how many bytes they ask it
 * for. It opens the file, checks the kind and size of what was opened, then reads in chunks until
 * it has enough or the file ends. File errors come back as a status with a readable reason, and
 * bytes already read are dropped with them.
 */
#include "engine/Files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace engine::files {

namespace {

ReadResult fail(ReadStatus s, std::string reason) {
    ReadResult r;
    r.status = s;
    r.reason = std::move(reason);
    return r;
}

ReadResult tooLarge(std::size_t maxBytes) {
    return fail(ReadStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
}

} // namespace

#if defined(__unix__) || defined(__APPLE__)

namespace {

// Reads at most `want` bytes of a regular file no larger than maxBytes.
ReadResult readUpTo(const std::filesystem::path& file, std::size_t maxBytes, std::size_t want) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because later library calls may overwrite errno.
        const int err = errno;
        if (err == ENOENT) return fail(ReadStatus::Missing, std::strerror(err));
        return fail(ReadStatus::Unreadable, std::strerror(err));
    }
    // Declared only after the open succeeded, so every return below closes a valid descriptor
    // exactly once.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor, not the path, so the kind and size belong to the file being read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return fail(ReadStatus::Unreadable, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(ReadStatus::Unreadable, "it is a folder");
    if (!S_ISREG(st.st_mode)) return fail(ReadStatus::Unreadable, "it is not a regular file");
    // Compared with maxBytes rather than want: a head read of an oversized file is refused as
    // well.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(maxBytes);

    ReadResult r;
    r.status = ReadStatus::Ok;
    r.bytes.reserve(std::min(want, static_cast<std::size_t>(st.st_size)));
    char buf[16384];
    while (r.bytes.size() < want) {
        // The last request shrinks to what is left: for a want of 20000 the full reads ask for
        // 16384, then 3616.
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, want - r.bytes.size()));
        // End of file before want is still Ok, so an empty file gives Ok with no bytes.
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before any data came, so it is simply repeated.
            if (errno == EINTR) continue;
            return fail(ReadStatus::Unreadable, std::strerror(errno));
        }
        // The file may grow while it is read: the limit holds for what is read, too.
        if (r.bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge(maxBytes);
        r.bytes.append(buf, static_cast<std::size_t>(n));
    }
    return r;
}

} // namespace

// With maxBytes 100 it asks for 101: a file of exactly 100 ends normally, while a 101st byte gives
// TooLarge. At SIZE_MAX adding one would wrap to 0 and read nothing.
ReadResult readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // One byte past the limit is asked for, so that a file grown while read is still refused.
    return readUpTo(file, maxBytes, maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1);
}

// With headBytes 64 and maxBytes 1000, a 500-byte file yields its first 64 bytes, but a 2000-byte
// file yields TooLarge.
ReadResult readRegularFileHead(const std::filesystem::path& file, std::size_t headBytes,
                               std::size_t maxBytes) {
    return readUpTo(file, maxBytes, std::min(headBytes, maxBytes));
}

#else

namespace {

// The record is opened shared every way, so that the game never stops another program (or
// another copy of itself) from reading, replacing or deleting it while it reads.
ReadResult readUpTo(const std::filesystem::path& file, std::size_t maxBytes, std::size_t want) {
    std::error_code ec;
    const auto st = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(st)) return fail(ReadStatus::Missing, "no such file");
    if (std::filesystem::is_directory(st)) return fail(ReadStatus::Unreadable, "it is a folder");
    if (!std::filesystem::is_regular_file(st))
        return fail(ReadStatus::Unreadable, "it is not a regular file");
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        // The file can vanish between the status check and the open, so Missing is decided here
        // too.
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)
            return fail(ReadStatus::Missing, "no such file");
        return fail(ReadStatus::Unreadable, "cannot be opened (error " + std::to_string(err) + ")");
    }
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{h};
    if (GetFileType(h) != FILE_TYPE_DISK) return fail(ReadStatus::Unreadable, "it is not a regular file");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) return fail(ReadStatus::Unreadable, "its size cannot be read");
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        return tooLarge(maxBytes);
    ReadResult r;
    r.status = ReadStatus::Ok;
    r.bytes.reserve(std::min(want, static_cast<std::size_t>(size.QuadPart)));
    char buf[16384];
    while (r.bytes.size() < want) {
        DWORD n = 0;
        // At most 16384, so the narrowing to DWORD loses nothing.
        const DWORD ask = static_cast<DWORD>(std::min(sizeof buf, want - r.bytes.size()));
        if (!ReadFile(h, buf, ask, &n, nullptr)) return fail(ReadStatus::Unreadable, "read error");
        if (n == 0) break;
        // Sharing lets other programs write meanwhile, so the size checked above may be outdated.
        if (r.bytes.size() + n > maxBytes) return tooLarge(maxBytes);
        r.bytes.append(buf, n);
    }
    return r;
}

} // namespace

ReadResult readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    return readUpTo(file, maxBytes, maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1);
}

ReadResult readRegularFileHead(const std::filesystem::path& file, std::size_t headBytes,
                               std::size_t maxBytes) {
    return readUpTo(file, maxBytes, std::min(headBytes, maxBytes));
}

#endif

std::string utf8(const std::filesystem::path& p) {
    // The char8_t units are copied one by one, since a u8string does not convert to std::string.
    const std::u8string u = p.u8string();
    return {u.begin(), u.end()};
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    // The char8_t type tells path that the text is UTF-8; plain char would be taken in the
    // platform's narrow encoding.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Returns null on failure, as fopen does; the caller closes the stream.
std::FILE* openFile(const std::filesystem::path& file, const char* mode) {
#ifdef _WIN32
    std::wstring wideMode;
    // Widening each char suffices for ASCII modes such as "rb".
    for (const char* c = mode; *c; ++c)
        wideMode += static_cast<wchar_t>(*c);
    return ::_wfopen(file.c_str(), wideMode.c_str());
#else
    return std::fopen(file.c_str(), mode);
#endif
}

} // namespace engine::files
