#pragma once
// A data file's id: its index in the file-name table and the resource records.

#include <cstdint>

using FileId = std::int32_t;
