/*
 * Watches a data folder and swaps changed scenes and pictures into the running show, going back
 * when a new version fails. Poll asks the watcher for changed paths, and Reload sends scenes and
 * pictures down separate routes and ignores other files. Both routes call Try, so that the loader
 * serves the disk again, then do the reload, and end in Accept or KeepPrevious. The loader's maps
 * are keyed by names with '/', the form the watcher's paths have too.
 */
#include "tools/preview/DataFolder.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "parts/PartRegistry.h"
#include "parts/SharedHostBlock.h"
#include "sdk/DemoPart.h"
#include "sdk/ResourceRegistry.h"
#include "tools/preview/ShowPictures.h"

namespace preview {

namespace fs = std::filesystem;

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(250);

std::string Slashed(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// What the part libraries report while `call` runs: their messages go to
// stderr, which is copied to a temporary file for the time and then passed on.
template <typename Call>
std::string ReportedDuring(Call call) {
  // Flushed on both sides of the call, so that earlier text stays out of the copy and the call's
  // own text does not miss it.
  std::fflush(stderr);
  std::FILE* copy = std::tmpfile();
  const int saved = copy ? dup(2) : -1;
  if (saved >= 0) dup2(fileno(copy), 2);
  call();
  std::fflush(stderr);
  if (saved < 0) return {};
  dup2(saved, 2);
  close(saved);
  std::string text;
  std::rewind(copy);
  for (int c; (c = std::fgetc(copy)) != EOF;) text.push_back(char(c));
  std::fclose(copy);
  std::fputs(text.c_str(), stderr);
  return text;
}

bool IsPicture(const std::string& file) {
  const std::string extension = fs::path(file).extension().string();
  return strcasecmp(extension.c_str(), ".jpg") == 0 || strcasecmp(extension.c_str(), ".jpeg") == 0 ||
         strcasecmp(extension.c_str(), ".tga") == 0;
}

bool Reinitialise(DemoPart& part) {
  part.deinit();
  return part.init();
}

}  // namespace

bool ReloadingLoader::LoadFile(const std::string& name, BYTE*& data, DWORD& size) {
  const std::string key = Slashed(name);
  if (pinned_[key]) return CDirectoryLoader::HandOut(inUse_[key], data, size);
  auto bytes = folder_.Read(name);
  if (!bytes) {
    data = nullptr;
    size = 0;
    return false;
  }
  // The first version read counts as in use without an Accept, which gives a later failure
  // something to go back to.
  if (!inUse_.contains(key)) inUse_[key] = *bytes;
  lastRead_[key] = *bytes;
  return CDirectoryLoader::HandOut(*bytes, data, size);
}

bool ReloadingLoader::InUseView::LoadFile(const std::string& name, BYTE*& data, DWORD& size) {
  const auto found = owner_.inUse_.find(Slashed(name));
  if (found == owner_.inUse_.end()) return owner_.folder_.LoadFile(name, data, size);
  return CDirectoryLoader::HandOut(found->second, data, size);
}

void ReloadingLoader::Try(const std::string& name) { pinned_[Slashed(name)] = false; }

void ReloadingLoader::Accept(const std::string& name) {
  const std::string key = Slashed(name);
  if (lastRead_.contains(key)) inUse_[key] = lastRead_[key];
}

// Pins only when there are bytes to fall back on; a name with none goes on being read from disk.
void ReloadingLoader::KeepPrevious(const std::string& name) { pinned_[Slashed(name)] = inUse_.contains(Slashed(name)); }

// The first scan is the baseline, so files present at the start are not reported as changed.
FolderWatcher::FolderWatcher(fs::path root) : root_(std::move(root)), stamps_(Scan()) {}

FolderWatcher::Stamps FolderWatcher::Scan() const {
  Stamps stamps;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const auto time = it->last_write_time(error);
    const auto size = it->file_size(error);
    if (!error) stamps[fs::relative(it->path(), root_, error).generic_string()] = {time, size};
  }
  return stamps;
}

std::vector<std::string> FolderWatcher::Changed() {
  Stamps now = Scan();
  std::vector<std::string> changed;
  for (const auto& [path, stamp] : now) {
    const auto before = stamps_.find(path);
    // A new path or a different time or size counts as a change; a deleted file goes unreported,
    // since the loop walks the new scan.
    if (before == stamps_.end() || before->second != stamp) changed.push_back(path);
  }
  // Replaced whether or not the reload then works, so a rejected file is tried again only once it
  // changes again.
  stamps_ = std::move(now);
  return changed;
}

void DataFolder::Poll() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextLook_) return;
  nextLook_ = now + kLookInterval;
  for (const std::string& file : watcher_.Changed()) Reload(file);
}

std::vector<std::string> DataFolder::PartsUsing(const std::string& file) const {
  std::vector<std::string> parts;
  if (!g_globalObject || !g_globalObject->registry) return parts;
  for (const PartResources& part : g_globalObject->registry->parts) {
    const CSdkVector<CSdkString>* scenes = g_globalObject->registry->FindFiles(part.partName.view(), "scene");
    if (!scenes || scenes->empty()) continue;
    // Just the first registered scene counts: 3d\land1.zt3 becomes 3d/land1.zt3 and so matches the
    // watcher's path.
    if (Slashed((*scenes)[0].str()) == file) parts.push_back(part.partName.str());
  }
  return parts;
}

void DataFolder::Reload(const std::string& file) {
  if (const std::vector<std::string> parts = PartsUsing(file); !parts.empty()) {
    ReloadScene(file, parts);
  } else if (IsPicture(file)) {
    ReloadPictureFile(file);
  }
}

void DataFolder::ReloadScene(const std::string& file, const std::vector<std::string>& parts) {
  std::vector<DemoPart*> users;
  for (const std::string& name : parts)
    if (const auto entry = g_partRegistry.find(name); entry != g_partRegistry.end() && entry->second->part)
      users.push_back(entry->second->part);
  bool ok = true;
  loader_.Try(file);
  const std::string reported = ReportedDuring([&] {
    // The call stands left of && so that a part is restarted even after another has failed.
    for (DemoPart* part : users) ok = Reinitialise(*part) && ok;
  });
  if (ok) return Succeeded(file);
  // Must come before the second round: init then loads the pinned bytes instead of the rejected
  // ones on disk.
  loader_.KeepPrevious(file);
  ReportedDuring([&] {
    for (DemoPart* part : users) Reinitialise(*part);
  });
  // Keeps the first line of what the failed round reported: "no mesh\nstopped" gives "no mesh".
  const std::string reason = reported.substr(0, reported.find('\n'));
  Failed(file, reason.empty() ? "its part did not start" : reason);
}

void DataFolder::ReloadPictureFile(const std::string& file) {
  loader_.Try(file);
  std::string reason;
  // Both versions are within reach here: InUse() serves the bytes last accepted, loader_ those now
  // on disk.
  if (ReloadPicture(file, loader_.InUse(), loader_, reason)) return Succeeded(file);
  loader_.KeepPrevious(file);
  Failed(file, reason);
}

void DataFolder::Succeeded(const std::string& file) {
  loader_.Accept(file);
  problem_.clear();
  lastReloaded_ = file;
}

void DataFolder::Failed(const std::string& file, const std::string& reason) {
  problem_ = file + " not used, the previous version stays:\n" + reason;
}

}  // namespace preview
