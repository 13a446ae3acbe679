// The bytes of a music file: mapped read-only from disk, or held in memory
// (tests hand in bytes). The decoder reads a mapping front to back; pages it
// has passed leave the process's memory and stay in the system's file cache,
// so that only the part being decoded is resident, not the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zek::sound {

class MusicFile {
 public:
  MusicFile() = default;
  MusicFile(std::vector<std::uint8_t> bytes);  // NOLINT: bytes in memory are a file
  ~MusicFile();
  MusicFile(MusicFile&& other) noexcept;
  MusicFile& operator=(MusicFile&& other) noexcept;
  MusicFile(const MusicFile&) = delete;
  MusicFile& operator=(const MusicFile&) = delete;

  // Maps the file at `path`. Returns an FMOD error code: 0, or why the file
  // cannot be read (not found, not a regular file or unreadable).
  int Map(const char* path);

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

  // Bytes before `offset` are not needed soon: a mapping gives back the
  // whole pages among them (reading them again maps them again).
  void Release(std::size_t offset);

 private:
  void Unmap();

  std::vector<std::uint8_t> held_;
  void* mapping_ = nullptr;  // when mapped
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t released_ = 0;  // pages before this are given back
};

}  // namespace zek::sound
