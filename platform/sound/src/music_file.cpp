/*
 * Serves a music file's bytes through one pointer and size, backed by a vector held here or by a
 * private read-only mapping. A non-null mapping_ marks the mapped case; without it Unmap and
 * Release do nothing. Map and move assignment drop the previous contents first.
 */
#include "music_file.h"

#include <fcntl.h>
#include <fmod.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace zek::sound {
namespace {

// Pages are given back a few at a time, not after every read.
constexpr std::size_t kReleaseStep = std::size_t(256) << 10;

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

MusicFile::MusicFile(std::vector<std::uint8_t> bytes) : held_(std::move(bytes)) {
  data_ = held_.data();
  size_ = held_.size();
}

MusicFile::~MusicFile() { Unmap(); }

// The member initialisers run first, so the assignment finds a null mapping_ to unmap.
MusicFile::MusicFile(MusicFile&& other) noexcept { *this = std::move(other); }

MusicFile& MusicFile::operator=(MusicFile&& other) noexcept {
  if (this == &other) return *this;
  Unmap();
  held_ = std::move(other.held_);  // a vector's bytes stay where they are when it moves
  mapping_ = std::exchange(other.mapping_, nullptr);
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  released_ = std::exchange(other.released_, 0);
  return *this;
}

void MusicFile::Unmap() {
  // munmap needs the mapped length, so this must run before size_ changes.
  if (mapping_) munmap(mapping_, size_);
  mapping_ = nullptr;
}

int MusicFile::Map(const char* path) {
  *this = MusicFile();
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? FMOD_ERR_FILE_NOTFOUND : FMOD_ERR_FILE_BAD;
  struct stat info {};
  int error = 0;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = FMOD_ERR_FILE_BAD;
  } else if (info.st_size > 0) {
    // mmap refuses length zero, so an empty file never gets here and Map returns 0 with null data.
    void* mapping = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping == MAP_FAILED) {
      error = FMOD_ERR_FILE_BAD;
    } else {
      mapping_ = mapping;
      data_ = static_cast<const std::uint8_t*>(mapping);
      size_ = static_cast<std::size_t>(info.st_size);
    }
  }
  // The mapping outlives the descriptor.
  close(fd);
  return error;
}

void MusicFile::Release(std::size_t offset) {
  if (!mapping_) return;
  // Rounds down to keep a partly passed page. With 4096-byte pages and released_ 0, offset 300000
  // gives 299008, over the 262144 step, and is released; 400000 next gives 397312, less than a
  // step further, and waits.
  const std::size_t end = std::min(offset, size_) / PageSize() * PageSize();
  if (end < released_) released_ = end;  // read again from further back: give back from there on
  if (end < released_ + kReleaseStep) return;
  madvise(static_cast<std::uint8_t*>(mapping_) + released_, end - released_, MADV_DONTNEED);
  released_ = end;
}

}  // namespace zek::sound
