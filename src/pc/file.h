// Files read by relative path, as DOS opens them: "\" and "/" both separate
// directories. Paths are taken relative to the data directory (the working
// directory unless the machine was given another).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

using FileHandle = int;
inline constexpr FileHandle NoFile = -1;

// Opens for reading; NoFile when the file or a directory is missing, or the
// path names a directory.
FileHandle FileOpen(const std::string& path);
// Reads up to count bytes and sets got to how many were read (0 at the end);
// false when the read itself failed (a disk error, as against the end of the
// file) or the handle is not open.
bool FileRead(FileHandle file, void* buffer, uint32_t count, uint32_t& got);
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

// ---- the test machine's disk, never used by game code ----
// A bad sector: from the next open of the file at path (named as for
// FileOpen), a read that reaches byte `at` of it fails. An empty path: none.
void FileBadSector(const std::string& path, uint32_t at);

}  // namespace platform
