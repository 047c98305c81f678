// Replacing a small file's content safely (engine/Files.hpp). The platform's part is
// replaceFile alone; everything it promises is described in the header.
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

#elif defined(_WIN32)

namespace {

// The system's own text for an error code, without its trailing line break.
std::string errorText(DWORD err) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring w = n && text ? std::wstring(text, n) : L"error " + std::to_wstring(err);
    if (text) LocalFree(text);
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' '))
        w.pop_back();
    return utf8(std::filesystem::path(w));
}

std::string lastError() {
    return errorText(GetLastError());
}

// Errors that say the folder refuses a new entry (while the file itself may be writable).
bool folderRefuses(DWORD err) {
    return err == ERROR_ACCESS_DENIED;
}

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    // Closes now and says whether the close reported an error.
    bool close() {
        const HANDLE c = h;
        h = INVALID_HANDLE_VALUE;
        return CloseHandle(c) != 0;
    }
};

bool seek(HANDLE h, std::uint64_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(h, at, nullptr, FILE_BEGIN) != 0;
}

// Writes every byte at the offset.
bool writeAt(HANDLE h, std::string_view bytes, std::uint64_t offset, std::string& why) {
    if (!seek(h, offset)) {
        why = lastError();
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD n = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr)) {
            why = lastError();
            return false;
        }
        if (n == 0) {
            why = "nothing could be written";
            return false;
        }
        done += n;
    }
    return true;
}

bool flush(HANDLE h, std::string& why) {
    if (FlushFileBuffers(h)) return true;
    why = lastError();
    return false;
}

bool setSize(HANDLE h, std::uint64_t size) {
    return seek(h, size) && SetEndOfFile(h) != 0;
}

// The whole content of an open file of the given size.
bool readBack(HANDLE h, std::size_t size, std::string& out) {
    if (!seek(h, 0)) return false;
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(h, out.data() + done, chunk, &n, nullptr) || n == 0) return false;
        done += n;
    }
    return true;
}

// The fallback when the folder refuses a new file: the file itself is rewritten, under the
// same rules as on POSIX systems. A link (a reparse point) is opened as itself and refused.
WriteResult writeInPlace(const std::filesystem::path& target, std::string_view bytes) {
    Handle f{CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
    if (f.h == INVALID_HANDLE_VALUE) return failed(lastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(f.h, &info)) return failed(lastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return failed("it is a link");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || GetFileType(f.h) != FILE_TYPE_DISK)
        return failed("it is not a regular file");
    if (info.nNumberOfLinks != 1) return failed("it has other names (hard links)");
    const std::uint64_t oldSize = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    std::string old;
    if (!readBack(f.h, static_cast<std::size_t>(oldSize), old))
        return failed("its content cannot be read back");

    std::string why;
    if (bytes.size() > oldSize && !setSize(f.h, bytes.size())) {
        why = lastError();
        setSize(f.h, oldSize);
        return failed(why);
    }
    bool ok = writeAt(f.h, bytes, 0, why);
    if (ok && bytes.size() < oldSize && !setSize(f.h, bytes.size())) {
        why = lastError();
        ok = false;
    }
    ok = ok && flush(f.h, why);
    if (!ok) {
        std::string ignored;
        if (writeAt(f.h, old, 0, ignored)) setSize(f.h, oldSize);
        FlushFileBuffers(f.h);
        return failed(why);
    }
    if (!f.close()) return failed(lastError());
    return {true, {}};
}

// Removes a stale temporary file, but only a plain file that is itself at that name: a link
// (a reparse point, or under Wine a Unix symlink, which it resolves when it opens one) is left
// alone, so that nothing it points at is ever deleted. Says whether the name is free.
bool removeStale(const std::filesystem::path& tmp, DWORD& err) {
    Handle f{CreateFileW(tmp.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
    if (f.h == INVALID_HANDLE_VALUE) {
        err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND;
    }
    err = ERROR_FILE_EXISTS;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(f.h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    wchar_t full[MAX_PATH * 4], opened[MAX_PATH * 4];
    const DWORD fn = GetFullPathNameW(tmp.c_str(), MAX_PATH * 4, full, nullptr);
    const DWORD on = GetFinalPathNameByHandleW(f.h, opened, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    if (fn == 0 || fn >= MAX_PATH * 4 || on == 0 || on >= MAX_PATH * 4) return false;
    std::wstring_view finalPath(opened, on);
    if (finalPath.substr(0, 4) == L"\\\\?\\") finalPath.remove_prefix(4);
    if (CompareStringOrdinal(finalPath.data(), static_cast<int>(finalPath.size()), full, static_cast<int>(fn),
                             TRUE) != CSTR_EQUAL)
        return false;
    FILE_DISPOSITION_INFO dispose{TRUE};
    if (!SetFileInformationByHandle(f.h, FileDispositionInfo, &dispose, sizeof dispose)) {
        err = GetLastError();
        return false;
    }
    return true;
}

} // namespace

WriteResult replaceFile(const std::filesystem::path& target, std::string_view bytes) {
    auto orInPlace = [&](DWORD err) {
        WriteResult inPlace = writeInPlace(target, bytes);
        if (!inPlace.ok) inPlace.reason = errorText(err) + "; in place: " + inPlace.reason;
        return inPlace;
    };
    // "FILE.tmp", made afresh (CREATE_NEW never opens what is there, link or file). A stale one
    // goes first; a name held by something that cannot safely go (a planted link) is passed
    // over for the next of a few others.
    std::filesystem::path tmp;
    Handle f;
    DWORD err = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 8 && f.h == INVALID_HANDLE_VALUE; ++attempt) {
        tmp = target;
        tmp += attempt == 0 ? L".tmp" : L".tmp" + std::to_wstring(attempt);
        if (!removeStale(tmp, err) && folderRefuses(err)) return orInPlace(err);
        f.h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f.h == INVALID_HANDLE_VALUE) {
            err = GetLastError();
            if (folderRefuses(err)) return orInPlace(err);
            if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) return failed(errorText(err));
        }
    }
    if (f.h == INVALID_HANDLE_VALUE) return failed(errorText(err));
    std::string why;
    bool ok = writeAt(f.h, bytes, 0, why) && flush(f.h, why);
    if (!f.close() && ok) {
        why = lastError();
        ok = false;
    }
    // The rename replaces the old file in one step, and returns only once it is on the disk.
    if (ok && !MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        why = lastError();
        ok = false;
    }
    if (!ok) {
        DeleteFileW(tmp.c_str());
        return failed(why);
    }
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
