#pragma once
// Reading and writing small data files (records, layouts, input scripts, images, sounds)
// without trusting what is on the disk: only regular files are opened (a FIFO would block the
// start, a device such as /dev/zero would never end), and nothing larger than the caller's
// limit is read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::files {

enum class ReadStatus {
    Ok,
    Missing,    // nothing at the path
    Unreadable, // something is there but cannot be read: no rights, a folder, a FIFO, a device
    TooLarge,   // a regular file beyond the limit
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;  // the content when Ok
    std::string reason; // why, when not Ok
};

ReadResult readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);
// At most the first `headBytes` of a regular file (fewer when it is shorter), under the same
// rules; `maxBytes` still refuses a file too large to be what the caller reads.
ReadResult readRegularFileHead(const std::filesystem::path& file, std::size_t headBytes,
                               std::size_t maxBytes);

struct WriteResult {
    bool ok = false;
    std::string reason; // why, when not ok
};

// Replaces the content of `file` with `bytes`, so that a failure at any point leaves the old
// content whole. The bytes go to a temporary name of this writer's own beside it,
// "FILE.tmp-PID-N" (created afresh, exclusively, never through a link, so that writers in
// several processes never touch each other's), are flushed to the disk and renamed over the
// file; the folder is flushed after. Temporary files of writers that are gone are removed
// first (only plain files, never what a link points at). When the folder refuses new files
// but the file itself is writable, the file is rewritten in place: only a regular file with no
// other name, never through a link, with room reserved for the new bytes before any is
// written, a shorter content padded with spaces to the old length before the file is shrunk
// (so that it decodes whenever the writer is stopped), and put back as it was when a write
// fails. Only regular files in the file's own folder are ever written. On Windows the file is
// flushed with FlushFileBuffers and renamed with MoveFileExW (replace, write-through); a
// replace refused because another program holds the file open is tried again for a moment,
// then the file is rewritten in place.
WriteResult replaceFile(const std::filesystem::path& file, std::string_view bytes);

// An advisory lock on one of a few independent slots (0 to 7) of a lock file, made when
// missing, held until unlock() or the object goes. Another holder of the same slot, in this
// process or another, is refused (or waited for) while it is held. Unavailable where the lock
// file cannot be made or opened for writing (a read-only folder) or locks are not kept there.
class FileLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };
    FileLock() = default;
    ~FileLock() { unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    State lock(const std::filesystem::path& file, int slot, bool wait);
    void unlock();
    bool held() const { return handle_ != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
};

// Paths cross into SDL and into console lines as UTF-8, whatever the platform's own encoding
// (UTF-16 on Windows, where path::c_str() is a wide string and the C library's narrow calls
// take the ANSI code page): a player's folder may have any name.
std::string utf8(const std::filesystem::path& p);
std::filesystem::path pathFromUtf8(std::string_view text);

// std::fopen for a path of any name (the wide call on Windows).
std::FILE* openFile(const std::filesystem::path& file, const char* mode);

} // namespace engine::files
