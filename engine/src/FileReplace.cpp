// Replacing a small file's content safely (engine/Files.hpp). The platform's part is
// replaceFile alone; everything it promises is described in the header.
#include "engine/Files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#elif defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <cwchar>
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
// end up holding less than its old content, nor anything that does not decode, whenever the
// writer is stopped: the room for the new bytes is reserved first (a full disk then fails
// before anything changed), a shorter content is padded with spaces to the old length and
// written over the old in one write (a JSON text may end in white space), and the file is shrunk
// only once that is on the disk. A write that fails part way puts the old bytes back.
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
    std::string padded(bytes);
    if (padded.size() < oldSize) padded.append(oldSize - padded.size(), ' ');
    bool ok = writeAt(f.fd, padded, 0, why) && flush(f.fd, why);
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

// Temporary files of writers that are gone (killed in the middle of a save): "FILE.tmp-PID-N"
// whose process no longer runs, and the "FILE.tmp" older versions wrote. Only names are
// removed: unlinking a link never touches what it points at, and a folder is left alone.
void removeStaleTemporaries(const std::filesystem::path& target) {
    const std::string stem = target.filename().string() + ".tmp";
    const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(stem, 0) != 0) continue;
        const std::string rest = name.substr(stem.size());
        if (!rest.empty()) {
            // "-PID-N": left alone while that process runs.
            if (rest[0] != '-') continue;
            const long pid = std::strtol(rest.c_str() + 1, nullptr, 10);
            if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
                continue;
        }
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(it->path().c_str());
    }
}

} // namespace

WriteResult replaceFile(const std::filesystem::path& target, std::string_view bytes) {
    auto orInPlace = [&](int err) {
        WriteResult inPlace = writeInPlace(target, bytes);
        if (!inPlace.ok) inPlace.reason = std::strerror(err) + std::string("; in place: ") + inPlace.reason;
        return inPlace;
    };
    removeStaleTemporaries(target);
    // A name of this writer's own ("FILE.tmp-PID-N"), made afresh: no other writer, in this
    // process or another, ever opens, removes or renames it. A name already taken (a link
    // planted there, a file left by a process of the same number) is passed over.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp;
    Fd f;
    int err = EEXIST;
    for (int attempt = 0; attempt < 16 && f.fd < 0; ++attempt) {
        tmp = target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (f.fd < 0) {
            err = errno;
            if (folderRefuses(err)) return orInPlace(err);
            if (err != EEXIST) return failed(std::strerror(err));
        }
    }
    if (f.fd < 0) return failed(std::strerror(err));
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

// The fallback when the folder refuses a new file, or the record cannot be replaced: the file
// itself is rewritten, under the same rules as on POSIX systems (a shorter content padded with
// spaces to the old length before the file is shrunk). A link (a reparse point) is opened as
// itself and refused.
WriteResult writeInPlace(const std::filesystem::path& target, std::string_view bytes) {
    // Shared every way, so that another program (or another copy of the game) that has the
    // record open for reading does not stop the save.
    Handle f{CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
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
    std::string padded(bytes);
    if (padded.size() < oldSize) padded.append(static_cast<std::size_t>(oldSize) - padded.size(), ' ');
    bool ok = writeAt(f.h, padded, 0, why) && flush(f.h, why);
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

// Whether the process of that number runs.
bool processRuns(unsigned long pid) {
    HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!p) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(p, 0) == WAIT_TIMEOUT;
    CloseHandle(p);
    return running;
}

// Temporary files of writers that are gone: "FILE.tmp-PID-N" whose process no longer runs, and
// the "FILE.tmp" older versions wrote, when each is a plain file at that very name.
void removeStaleTemporaries(const std::filesystem::path& target) {
    const std::wstring stem = target.filename().wstring() + L".tmp";
    const std::filesystem::path dir = target.parent_path().empty() ? L"." : target.parent_path();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::wstring name = it->path().filename().wstring();
        if (name.rfind(stem, 0) != 0) continue;
        const std::wstring rest = name.substr(stem.size());
        if (!rest.empty()) {
            if (rest[0] != L'-') continue;
            const unsigned long pid = std::wcstoul(rest.c_str() + 1, nullptr, 10);
            if (pid == 0 || pid == GetCurrentProcessId() || processRuns(pid)) continue;
        }
        DWORD err = 0;
        removeStale(it->path(), err);
    }
}

// Errors of a replace that another handle on the record causes (a reader without delete
// sharing): they pass once it is closed.
bool replaceRefused(DWORD err) {
    return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION;
}

} // namespace

WriteResult replaceFile(const std::filesystem::path& target, std::string_view bytes) {
    auto orInPlace = [&](DWORD err) {
        WriteResult inPlace = writeInPlace(target, bytes);
        if (!inPlace.ok) inPlace.reason = errorText(err) + "; in place: " + inPlace.reason;
        return inPlace;
    };
    removeStaleTemporaries(target);
    // "FILE.tmp-PID-N", this writer's own, made afresh (CREATE_NEW never opens what is there,
    // link or file); a name already taken is passed over for the next.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp;
    Handle f;
    DWORD err = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 16 && f.h == INVALID_HANDLE_VALUE; ++attempt) {
        tmp = target;
        tmp += L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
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
    if (!ok) {
        DeleteFileW(tmp.c_str());
        return failed(why);
    }
    // The rename replaces the old file in one step, and returns only once it is on the disk.
    // While another handle on the record refuses it, it is tried again for a moment, and then
    // the record is rewritten in place.
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {true, {}};
        err = GetLastError();
        if (!replaceRefused(err) || attempt == 9) break;
        Sleep(20);
    }
    DeleteFileW(tmp.c_str());
    if (replaceRefused(err)) return orInPlace(err);
    return failed(errorText(err));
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
