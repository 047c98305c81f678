#pragma once
// The one scratch folder helper: a fresh folder per test and label, emptied the first time a
// test asks for it and kept for the rest of that test. Each build tree has its own folders, so
// two trees' test runs at the same time never share a record.

#include <gtest/gtest.h>

#include <errno.h>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace testing_support {

inline std::filesystem::path scratchDir(const std::string& label = "scratch") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The program's name keeps test executables that share suite names apart.
    std::string name = std::string(program_invocation_short_name) + "_" + label + "_" +
                       (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
    for (char& c : name)
        if (c == '/') c = '_';
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string tree = std::to_string(std::hash<std::string>{}(exe.parent_path().string()) % 100000);
    const auto dir = std::filesystem::temp_directory_path() / ("pea-tests-" + tree) / name;
    static std::set<std::filesystem::path> made;
    if (made.insert(dir).second) std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace testing_support

// The name the runtime tests first knew it by.
namespace runtime_tests {
using testing_support::scratchDir;
} // namespace runtime_tests
