// The archive's pictures prepared for textures on a few worker threads while
// start-up goes on (from the settings dialog on), so that each LoadTexture on the main thread finds its
// picture decoded, fitted, mip-mapped and packed, and only creates and fills
// the texture. The device is used on the main thread alone, in the order the
// callers ask.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/Textures.h"

class CFileLoader;
class CRarReader;

class CPicturePrefetch final : public CPreparedPictures {
 public:
  // Starts preparing `names` from the archive at `archivePath`, first to last,
  // on `workers` threads with readers of their own.
  // A picture asked for before a worker took it is prepared on the asking
  // thread through `loader`.
  CPicturePrefetch(const std::string& archivePath, std::vector<std::string> names, CFileLoader* loader,
                   unsigned workers);
  // Waits for the pictures in work and drops every one not taken.
  ~CPicturePrefetch() override;
  CPicturePrefetch(const CPicturePrefetch&) = delete;
  CPicturePrefetch& operator=(const CPicturePrefetch&) = delete;

  // Waits for the picture when a worker is at it; each is handed out once.
  std::optional<zek::PreparedTexture> Take(const char* name) override;

  // The pictures of the archive's directory (".jpg" and ".tga" under "gfx\"),
  // in archive order but with `first` at the front.
  static std::vector<std::string> ArchivePictures(const CRarReader& reader, const std::string& first);

  // Worker threads for this machine: a few, leaving a core to the main thread.
  static unsigned WorkersForThisMachine();

 private:
  enum class State { kQueued, kWorking, kReady, kTaken };
  struct Picture {
    std::string name;
    State state = State::kQueued;
    std::optional<zek::PreparedTexture> prepared;
  };

  void Work(const std::string& archivePath);
  // The next queued picture, marked as in work; null when none is left.
  Picture* Claim();
  void Finish(Picture& picture, std::optional<zek::PreparedTexture> prepared);
  static std::optional<zek::PreparedTexture> Prepare(CFileLoader& loader, const std::string& name);
  static std::uint64_t Bytes(const std::optional<zek::PreparedTexture>& prepared);

  // Prepared pictures not yet taken may hold this much (the show's hold a
  // few dozen megabytes).
  static constexpr std::uint64_t kMaxHeldBytes = std::uint64_t{256} << 20;

  CFileLoader* const loader_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Picture> pictures_;  // fixed in size once built: workers hold pointers into it
  bool stopping_ = false;
  std::uint64_t heldBytes_ = 0;
  std::vector<std::thread> workers_;
};
