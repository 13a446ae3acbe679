/*
 * Worker threads claim pictures in list order, load and prepare them without holding the lock, and
 * store the results for Take. A picture goes from queued to working, ready and taken, or straight
 * from queued to taken when the main thread asks first. One mutex guards the states, the results,
 * the byte count and the stop flag.
 */
#include "host/PicturePrefetch.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "archive/RarLoader.h"
#include "graphics/HeapBuffer.h"
#include "sdk/UsableCores.h"

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  // The length test must come first: std::equal reads as many characters of text as prefix has.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  // Without the length test the unsigned subtraction would wrap and substr would throw.
  return text.size() >= suffix.size() && StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool IsPicture(const std::string& name) {
  return StartsWithNoCase(name, "gfx\\") && (EndsWithNoCase(name, ".jpg") || EndsWithNoCase(name, ".tga"));
}

}  // namespace

CPicturePrefetch::CPicturePrefetch(const std::string& archivePath, std::vector<std::string> names,
                                   CFileLoader* loader, unsigned workers)
    : loader_(loader) {
  for (std::string& name : names) pictures_.push_back(Picture{std::move(name), State::kQueued, std::nullopt});
  // Starts no more threads than there are pictures. The path is captured by value because a thread
  // can outlive the constructor's argument.
  for (unsigned i = 0; i < workers && i < pictures_.size(); ++i) workers_.emplace_back([this, archivePath] {
    Work(archivePath);
  });
}

CPicturePrefetch::~CPicturePrefetch() {
  {
    // The lock must be gone before the joins, since a worker still needs it in Finish.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& worker : workers_) worker.join();
}

std::vector<std::string> CPicturePrefetch::ArchivePictures(const CRarReader& reader, const std::string& first) {
  std::vector<std::string> names;
  for (const RarDirEntry& entry : reader.Directory())
    if (IsPicture(entry.name)) names.push_back(entry.name);
  const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
    return CRarReader::NamesMatch(first.c_str(), name.c_str());
  });
  // Moves one entry and keeps the rest in order: a, b, c, d with c found becomes c, a, b, d.
  if (found != names.end()) std::rotate(names.begin(), found, found + 1);
  return names;
}

// The cores this process may run on, which a container or taskset can make
// fewer than the machine has.
unsigned CPicturePrefetch::WorkersForThisMachine() {
  // One or two usable cores give 1 worker, three give 2, four or more give 3.
  return std::clamp(UsableCores() - 1, 1u, 3u);
}

std::optional<zek::PreparedTexture> CPicturePrefetch::Take(const char* name) {
  std::unique_lock lock(mutex_);
  const auto found = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& picture) {
    return CRarReader::NamesMatch(name, picture.name.c_str());
  });
  if (found == pictures_.end() || found->state == State::kTaken) return std::nullopt;
  if (found->state == State::kQueued) {  // nobody is at it yet: no waiting for a worker to come round
    // Marked before unlocking, so that no worker can claim the picture while this thread prepares
    // it.
    found->state = State::kTaken;
    lock.unlock();
    return loader_ ? Prepare(*loader_, found->name) : std::nullopt;
  }
  ready_.wait(lock, [&] { return found->state == State::kReady; });
  found->state = State::kTaken;
  heldBytes_ -= Bytes(found->prepared);
  return std::exchange(found->prepared, std::nullopt);
}

void CPicturePrefetch::Work(const std::string& archivePath) {
  CRarLoader loader;
  loader.OpenArchive(archivePath, CRarLoader::kModeProcessHeap);
  while (Picture* picture = Claim()) Finish(*picture, Prepare(loader, picture->name));
}

// A null answer ends the calling worker for good, even if Take later frees room. The budget is
// tested before a picture is claimed, so those already in work can still carry the total past it.
CPicturePrefetch::Picture* CPicturePrefetch::Claim() {
  const std::lock_guard lock(mutex_);
  // Past the budget the rest is prepared when asked for, one at a time.
  if (stopping_ || heldBytes_ >= kMaxHeldBytes) return nullptr;
  for (Picture& picture : pictures_) {
    if (picture.state != State::kQueued) continue;
    picture.state = State::kWorking;
    return &picture;
  }
  return nullptr;
}

void CPicturePrefetch::Finish(Picture& picture, std::optional<zek::PreparedTexture> prepared) {
  {
    const std::lock_guard lock(mutex_);
    // A picture that failed counts 0 bytes and still becomes ready, so a waiting Take wakes and
    // returns nothing.
    heldBytes_ += Bytes(prepared);
    picture.prepared = std::move(prepared);
    picture.state = State::kReady;
  }
  ready_.notify_all();
}

std::uint64_t CPicturePrefetch::Bytes(const std::optional<zek::PreparedTexture>& prepared) {
  std::uint64_t bytes = 0;
  if (prepared)
    for (const auto& level : prepared->levels) bytes += level.size();
  return bytes;
}

// The file's bytes go as soon as the picture is packed.
std::optional<zek::PreparedTexture> CPicturePrefetch::Prepare(CFileLoader& loader, const std::string& name) {
  const HeapBuffer file(&loader, name);
  if (!file.Loaded()) return std::nullopt;
  return PrepareForLoadTexture(file.Data(), file.Size());
}
