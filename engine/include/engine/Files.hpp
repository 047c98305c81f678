#pragma once
// Reading small data files (records, layouts, input scripts) without trusting what is on the
// disk: only regular files are opened (a FIFO would block the start, a device such as
// /dev/zero would never end), and nothing larger than the caller's limit is read.

#include <cstddef>
#include <filesystem>
#include <string>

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

} // namespace engine::files
