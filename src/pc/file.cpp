/*
 * Maps small integer handles to host streams through a table of slots. Opening turns the path into
 * a host path and fills a slot; the other calls find the stream through Lookup, which gives null
 * for a handle out of range or closed. A bad sector is copied into the slot at open, so changing
 * it later leaves files already open as they were.
 */
#include "pc/file.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace platform {

namespace {
constexpr int64_t NoBadSector = -1;

struct OpenFile {
  std::FILE* stream = nullptr;  // null when closed
  int64_t badAt = NoBadSector;
};

std::string DataDir = ".";
std::vector<OpenFile> Files;  // index = handle
std::string BadPath;
uint32_t BadAt = 0;

// DOS takes either separator.
std::string Slashed(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::FILE* Lookup(FileHandle file) {
  if (file < 0 || static_cast<size_t>(file) >= Files.size()) return nullptr;
  return Files[static_cast<size_t>(file)].stream;
}
}  // namespace

FileHandle FileOpen(const std::string& path) {
  const std::string slashed = Slashed(path);
  std::string host = slashed;
  // Tested after the separators are converted, so a path starting with a backslash also bypasses
  // the data directory.
  if (host.empty() || host[0] != '/') host = DataDir + "/" + host;
  std::FILE* f = std::fopen(host.c_str(), "rb");
  if (f == nullptr) return NoFile;
  // DOS opens no directory as a file; here its reads would fail as a disk's.
  struct stat info {};
  if (fstat(fileno(f), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(f);
    return NoFile;
  }
  // The match uses the path as the caller named it, before the data directory is put in front.
  const OpenFile opened{f, !BadPath.empty() && slashed == BadPath ? int64_t{BadAt} : NoBadSector};
  // The lowest closed slot is reused, so a handle kept after its close may come to name another
  // file.
  for (size_t i = 0; i < Files.size(); ++i) {
    if (Files[i].stream == nullptr) {
      Files[i] = opened;
      return static_cast<FileHandle>(i);
    }
  }
  Files.push_back(opened);
  return static_cast<FileHandle>(Files.size() - 1);
}

bool FileRead(FileHandle file, void* buffer, uint32_t count, uint32_t& got) {
  got = 0;
  std::FILE* f = Lookup(file);
  if (f == nullptr) return false;
  if (count == 0) return true;
  const int64_t badAt = Files[static_cast<size_t>(file)].badAt;
  // With badAt 100, a read of 100 bytes from 0 passes and one of 101 fails, leaving the position
  // unmoved.
  if (badAt != NoBadSector && std::ftell(f) + int64_t{count} > badAt) return false;
  got = static_cast<uint32_t>(std::fread(buffer, 1, count, f));
  // A short count alone is the end of the file and succeeds; the error flag is cleared so that it
  // does not mark a later short read as failed.
  if (got < count && std::ferror(f)) {
    std::clearerr(f);
    return false;
  }
  return true;
}

int32_t FileSize(FileHandle file) {
  std::FILE* f = Lookup(file);
  if (f == nullptr) return -1;
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(f);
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
  // The slot is emptied first, so the handle is closed even when fclose reports failure.
  Files[static_cast<size_t>(file)] = OpenFile{};
  return std::fclose(f) == 0;
}

void SetDataDirectory(const std::string& dir) { DataDir = dir.empty() ? "." : dir; }
const std::string& DataDirectory() { return DataDir; }

int OpenFileCount() {
  int n = 0;
  for (const OpenFile& f : Files) n += f.stream != nullptr;
  return n;
}

void FileBadSector(const std::string& path, uint32_t at) {
  BadPath = Slashed(path);
  BadAt = at;
}

}  // namespace platform
