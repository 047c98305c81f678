#pragma once
// The libFuzzer entry point every harness defines; the replay main calls the same function.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
