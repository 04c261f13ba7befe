#pragma once
// The name hash of file paths and name tables.

#include <cstdint>

std::uint32_t FileNameHash(const char* name);
std::uint32_t FileNameHash(const char* bytes, std::uint32_t length);
