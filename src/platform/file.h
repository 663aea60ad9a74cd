// Files read by relative path, as DOS opens them: "\" and "/" both separate
// directories. Paths are taken relative to the data directory (the working
// directory unless the machine was given another).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

using FileHandle = int;
inline constexpr FileHandle NoFile = -1;

// Opens for reading; NoFile when the file or a directory is missing.
FileHandle FileOpen(const std::string& path);
// Reads up to count bytes; returns how many were read (0 at the end).
uint32_t FileRead(FileHandle file, void* buffer, uint32_t count);
// Size in bytes; -1 on a bad handle.
int32_t FileSize(FileHandle file);
// Positions at byte pos from the start; false when that fails.
bool FileSeek(FileHandle file, uint32_t pos);
// Closes; false on a bad handle.
bool FileClose(FileHandle file);

void SetDataDirectory(const std::string& dir);
const std::string& DataDirectory();
// Number of files open now (tests check that loaders close what they open).
int OpenFileCount();

}  // namespace platform
