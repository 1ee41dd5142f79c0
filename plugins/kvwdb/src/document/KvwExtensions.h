#pragma once
// Which file-format version a drawing file's name stands for: its extension
// looked up without regard to case in the list of drawing extensions. An
// unknown extension, or none, is the oldest format the writer produces.

#include <cstdint>

// The version for the path's extension: 24, 25 or 49.
uint32_t KvwVersionOfPath(const char16_t* path);
// The version for an extension given with its dot.
uint32_t KvwVersionOfExt(const char16_t* ext);
