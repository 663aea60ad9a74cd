/*
 * Maps small integer handles onto C streams kept in one table. FileOpen turns a DOS path into a
 * host path and fills a slot, the other calls find the stream again through Lookup, and FileClose
 * empties the slot for reuse.
 */
#include "platform/file.h"

#include <cstdio>
#include <vector>

namespace platform {

namespace {
std::string DataDir = ".";
std::vector<std::FILE*> Files;  // index = handle; null when closed

std::FILE* Lookup(FileHandle file) {
  // Handles come from callers, so NoFile and numbers past the table end here as null.
  if (file < 0 || static_cast<size_t>(file) >= Files.size()) return nullptr;
  return Files[static_cast<size_t>(file)];
}
}  // namespace

FileHandle FileOpen(const std::string& path) {
  std::string host = path;
  for (char& c : host)
    if (c == '\\') c = '/';
  // With data directory "data", "A\B" becomes "data/A/B"; a path starting with either slash skips
  // the data directory.
  if (host.empty() || host[0] != '/') host = DataDir + "/" + host;
  std::FILE* f = std::fopen(host.c_str(), "rb");
  if (f == nullptr) return NoFile;
  // The lowest closed slot is reused, so a stale handle may later name another file.
  for (size_t i = 0; i < Files.size(); ++i) {
    if (Files[i] == nullptr) {
      Files[i] = f;
      return static_cast<FileHandle>(i);
    }
  }
  Files.push_back(f);
  return static_cast<FileHandle>(Files.size() - 1);
}

uint32_t FileRead(FileHandle file, void* buffer, uint32_t count) {
  std::FILE* f = Lookup(file);
  if (f == nullptr || count == 0) return 0;
  return static_cast<uint32_t>(std::fread(buffer, 1, count, f));
}

int32_t FileSize(FileHandle file) {
  std::FILE* f = Lookup(file);
  if (f == nullptr) return -1;
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(f);
  // Puts the read position back, so asking for the size does not disturb reading.
  std::fseek(f, here, SEEK_SET);
  return static_cast<int32_t>(size);
}

bool FileSeek(FileHandle file, uint32_t pos) {
  std::FILE* f = Lookup(file);
  return f != nullptr && std::fseek(f, static_cast<long>(pos), SEEK_SET) == 0;
}

bool FileClose(FileHandle file) {
  std::FILE* f = Lookup(file);
  if (f == nullptr) return false;
  // The slot is freed even if fclose then reports failure.
  Files[static_cast<size_t>(file)] = nullptr;
  return std::fclose(f) == 0;
}

void SetDataDirectory(const std::string& dir) { DataDir = dir.empty() ? "." : dir; }
const std::string& DataDirectory() { return DataDir; }

int OpenFileCount() {
  int n = 0;
  for (std::FILE* f : Files) n += f != nullptr;
  return n;
}

}  // namespace platform
