// Scene files (.zt3): small text files that set what a part shows. The format
// is described in effects/README.md: sections in brackets, then `key = value`
// lines whose values are numbers, words or #rrggbb colours. Every number is
// finite, and the file, its lines, sections and values have sizes a part can
// draw in a frame (the limits below).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <d3dx8.h>

namespace effects {

// A scene that cannot be used: the message names the line or the key.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a scene may hold.
struct SceneLimits {
  static constexpr std::size_t kFileBytes = 64 * 1024;
  static constexpr std::size_t kLineChars = 1024;
  static constexpr std::size_t kWordChars = 64;  // a key, a section name or one value
  static constexpr std::size_t kValuesPerKey = 64;
  static constexpr std::size_t kSections = 64;
  static constexpr std::size_t kKeysPerSection = 64;
};

// The closed interval a number must lie in.
struct Range {
  float min;
  float max;
};

struct SceneEntry {
  std::string key;
  std::vector<std::string> values;  // the words after '=', split at blanks and commas
  int line = 0;
};

class SceneSection {
 public:
  SceneSection(std::string name, int line) : name_(std::move(name)), line_(line) {}

  const std::string& name() const { return name_; }
  bool Has(std::string_view key) const { return Find(key) != nullptr; }

  // Each throws SceneError when the key is missing or its value has the wrong
  // form; numbers are always finite.
  float Number(std::string_view key) const;
  float Number(std::string_view key, Range range) const;
  // A whole number from min to max.
  int Integer(std::string_view key, int min, int max) const;
  std::vector<float> Numbers(std::string_view key) const;
  D3DXVECTOR3 Vector(std::string_view key) const;
  // A vector that is not zero, for directions.
  D3DXVECTOR3 Direction(std::string_view key) const;
  D3DCOLORVALUE Color(std::string_view key) const;  // #rrggbb[aa] or 3 to 4 numbers 0..1
  std::string Word(std::string_view key) const;
  std::vector<std::string> Words(std::string_view key) const;

  // The same with a value for a missing key.
  float Number(std::string_view key, float fallback) const;
  float Number(std::string_view key, float fallback, Range range) const;
  D3DXVECTOR3 Vector(std::string_view key, const D3DXVECTOR3& fallback) const;
  D3DCOLORVALUE Color(std::string_view key, const D3DCOLORVALUE& fallback) const;

  void Add(SceneEntry entry) { entries_.push_back(std::move(entry)); }
  std::size_t size() const { return entries_.size(); }

 private:
  const SceneEntry* Find(std::string_view key) const;
  const SceneEntry& Require(std::string_view key) const;
  [[noreturn]] void Fail(const SceneEntry& entry, const std::string& why) const;

  std::string name_;
  int line_;
  std::vector<SceneEntry> entries_;
};

class SceneFile {
 public:
  // Throws SceneError naming the line of the first malformed line, or the
  // limit the text exceeds. A UTF-8 byte-order mark at the start is skipped.
  static SceneFile Parse(std::string_view text);

  // The first section of that name; throws SceneError when there is none.
  const SceneSection& Section(std::string_view name) const;
  // Every section of that name, in file order (for repeated sections).
  std::vector<const SceneSection*> Sections(std::string_view name) const;

 private:
  std::vector<SceneSection> sections_;
};

}  // namespace effects
