// The archive's files read from a folder, reloaded when they change on disk.
// A scene file that changes re-initialises the parts registered for it, a
// picture refills the textures that show it; when the new version cannot be
// used, the previous one stays and the reason is kept for the screen.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sdk/FileLoader.h"
#include "tools/common/DirectoryLoader.h"

namespace preview {

// Serves the folder's files, except those pinned to the version in use.
class ReloadingLoader final : public CFileLoader {
 public:
  explicit ReloadingLoader(std::string root) : folder_(std::move(root)) {}
  bool LoadFile(const std::string& name, BYTE*& data, DWORD& size) override;
  bool FileExists(const std::string& name) override { return folder_.FileExists(name); }

  // The version on disk is served, to be tried.
  void Try(const std::string& name);
  // The version last read becomes the one in use.
  void Accept(const std::string& name);
  // The version in use is served again instead of the one on disk.
  void KeepPrevious(const std::string& name);
  // A loader that serves the versions in use, whatever is on disk.
  CFileLoader& InUse() { return inUseView_; }

 private:
  class InUseView final : public CFileLoader {
   public:
    explicit InUseView(ReloadingLoader& owner) : owner_(owner) {}
    bool LoadFile(const std::string& name, BYTE*& data, DWORD& size) override;
    bool FileExists(const std::string& name) override { return owner_.FileExists(name); }

   private:
    ReloadingLoader& owner_;
  };

  CDirectoryLoader folder_;
  InUseView inUseView_{*this};
  std::map<std::string, std::vector<BYTE>> inUse_, lastRead_;
  std::map<std::string, bool> pinned_;
};

// Which files below a folder changed since the last look (paths with '/').
class FolderWatcher {
 public:
  explicit FolderWatcher(std::filesystem::path root);
  std::vector<std::string> Changed();

 private:
  using Stamps = std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
  Stamps Scan() const;
  std::filesystem::path root_;
  Stamps stamps_;
};

class DataFolder {
 public:
  explicit DataFolder(const std::string& root) : loader_(root), watcher_(root) {}
  CFileLoader* loader() { return &loader_; }

  // Looks for changed files at most a few times a second and reloads them.
  void Poll();
  // The last reload's trouble, shown until a reload succeeds; empty if none.
  const std::string& problem() const { return problem_; }
  // The last file reloaded and when, for the status line.
  const std::string& lastReloaded() const { return lastReloaded_; }

 private:
  void Reload(const std::string& file);
  void ReloadScene(const std::string& file, const std::vector<std::string>& parts);
  void ReloadPictureFile(const std::string& file);
  void Succeeded(const std::string& file);
  void Failed(const std::string& file, const std::string& reason);
  // Part names whose registered scene is the archive name `file` ('/' or '\').
  std::vector<std::string> PartsUsing(const std::string& file) const;

  ReloadingLoader loader_;
  FolderWatcher watcher_;
  std::chrono::steady_clock::time_point nextLook_{};
  std::string problem_, lastReloaded_;
};

}  // namespace preview
