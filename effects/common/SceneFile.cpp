/*
 * Turns scene text into sections of keys and words, then converts the words to numbers, vectors or
 * colours only when a caller asks for a key. Parse checks syntax and sizes, so a bad number goes
 * unnoticed until an accessor reads it. Accessors go through Require for a missing key and Fail
 * for a wrong value, and both throw SceneError. Sections are handed out as pointers and references
 * into the SceneFile, which must outlive them.
 */
#include "effects/common/SceneFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace effects {
namespace {

// The result is a view into the same text, not a copy. The casts matter because isspace is
// undefined for negative char values, which UTF-8 bytes can be.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A run of blanks and commas is one separator and yields no empty word: "1, 2,,3" gives three
// words.
std::vector<std::string> SplitValues(std::string_view text) {
  std::vector<std::string> values;
  std::string current;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      if (!current.empty()) values.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before reuse.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) values.push_back(std::move(current));
  return values;
}

// from_chars ignores the locale, so the decimal point is the same everywhere. The end check
// refuses leftovers as in "1.5x", and isfinite refuses "inf" and "nan", which from_chars accepts.
bool ParseFloat(const std::string& word, float& out) {
  const char* first = word.data();
  const char* last = first + word.size();
  auto [end, error] = std::from_chars(first, last, out);
  return error == std::errc{} && end == last && std::isfinite(out);
}

// Streams drop trailing zeros that std::to_string would print: 0.5 shows as "0.5", not "0.500000".
std::string Show(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

bool ParseHexColour(const std::string& word, D3DCOLORVALUE& out) {
  if (word.size() != 7 && word.size() != 9) return false;
  if (word[0] != '#') return false;
  unsigned value = 0;
  auto [end, error] = std::from_chars(word.data() + 1, word.data() + word.size(), value, 16);
  if (error != std::errc{} || end != word.data() + word.size()) return false;
  // Six digits get an opaque alpha byte, so both forms unpack alike: 336699 becomes 336699FF.
  if (word.size() == 7) value = (value << 8) | 0xFF;
  out.r = static_cast<float>((value >> 24) & 0xFF) / 255.0f;
  out.g = static_cast<float>((value >> 16) & 0xFF) / 255.0f;
  out.b = static_cast<float>((value >> 8) & 0xFF) / 255.0f;
  out.a = static_cast<float>(value & 0xFF) / 255.0f;
  return true;
}

// '#' starts a comment, except where it starts a colour value: right after
// '=' or a comma (blanks between allowed) and followed by a hex digit.
std::size_t CommentStart(std::string_view line) {
  for (std::size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1)) {
    const bool hexNext = hash + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[hash + 1]));
    std::size_t before = hash;
    while (before > 0 && std::isspace(static_cast<unsigned char>(line[before - 1]))) --before;
    const bool afterValueStart = before > 0 && (line[before - 1] == '=' || line[before - 1] == ',');
    // In "c = #ff8000 # warm" the first hash follows '=' and is kept; the second follows a digit,
    // so the line is cut there.
    if (!(hexNext && afterValueStart)) return hash;
  }
  return line.size();
}

}  // namespace

// With duplicate keys the first entry wins. The pointer is into entries_, so a later Add may
// invalidate it.
const SceneEntry* SceneSection::Find(std::string_view key) const {
  for (const SceneEntry& entry : entries_)
    if (entry.key == key) return &entry;
  return nullptr;
}

const SceneEntry& SceneSection::Require(std::string_view key) const {
  const SceneEntry* entry = Find(key);
  if (entry == nullptr)
    throw SceneError("section [" + name_ + "] at line " + std::to_string(line_) + " has no '" +
                     std::string(key) + "'");
  return *entry;
}

void SceneSection::Fail(const SceneEntry& entry, const std::string& why) const {
  throw SceneError("line " + std::to_string(entry.line) + ": '" + entry.key + "' " + why);
}

std::vector<float> SceneSection::Numbers(std::string_view key) const {
  const SceneEntry& entry = Require(key);
  std::vector<float> numbers;
  for (const std::string& word : entry.values) {
    float value = 0;
    if (!ParseFloat(word, value)) Fail(entry, "expects finite numbers, not '" + word + "'");
    numbers.push_back(value);
  }
  if (numbers.empty()) Fail(entry, "has no value");
  return numbers;
}

float SceneSection::Number(std::string_view key) const {
  const std::vector<float> numbers = Numbers(key);
  // Require runs again only to give Fail the entry's line number.
  if (numbers.size() != 1) Fail(Require(key), "expects one number");
  return numbers[0];
}

float SceneSection::Number(std::string_view key, Range range) const {
  const float value = Number(key);
  // NaN would pass both comparisons, but Numbers has already refused it.
  if (value < range.min || value > range.max)
    Fail(Require(key), "must be from " + Show(range.min) + " to " + Show(range.max) + ", not " + Show(value));
  return value;
}

// Reads the value as a float, so "1e2" is accepted as 100 and 2.5 is refused. Floats hold every
// whole number only up to 16777216, so keep the limits within that size.
int SceneSection::Integer(std::string_view key, int min, int max) const {
  const float value = Number(key, {float(min), float(max)});
  if (value != std::floor(value)) Fail(Require(key), "must be a whole number, not " + Show(value));
  return static_cast<int>(value);
}

D3DXVECTOR3 SceneSection::Vector(std::string_view key) const {
  const std::vector<float> n = Numbers(key);
  if (n.size() != 3) Fail(Require(key), "expects three numbers");
  return {n[0], n[1], n[2]};
}

D3DXVECTOR3 SceneSection::Direction(std::string_view key) const {
  const D3DXVECTOR3 v = Vector(key);
  // Squared length in double: three finite floats cannot overflow it.
  const double length2 = double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z;
  // The limit is on the squared length, so vectors up to about 1e-6 long are refused too. The
  // vector is returned unnormalised.
  if (!(length2 > 1e-12)) Fail(Require(key), "must not be a zero vector");
  return v;
}

D3DCOLORVALUE SceneSection::Color(std::string_view key) const {
  const SceneEntry& entry = Require(key);
  D3DCOLORVALUE colour{0, 0, 0, 1};
  // A single word that is not a valid hex colour falls through to Numbers, which then reports it:
  // "#12345" fails as not a number, while "0.5" fails on the count below.
  if (entry.values.size() == 1 && ParseHexColour(entry.values[0], colour)) return colour;
  const std::vector<float> n = Numbers(key);
  if (n.size() < 3 || n.size() > 4) Fail(entry, "expects #rrggbb or three to four numbers");
  colour = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
  return colour;
}

std::string SceneSection::Word(std::string_view key) const {
  const SceneEntry& entry = Require(key);
  if (entry.values.size() != 1) Fail(entry, "expects one word");
  return entry.values[0];
}

std::vector<std::string> SceneSection::Words(std::string_view key) const {
  const SceneEntry& entry = Require(key);
  if (entry.values.empty()) Fail(entry, "has no value");
  return entry.values;
}

// The fallback covers only a missing key, here and in the overloads below; a key that is present
// but malformed still throws.
float SceneSection::Number(std::string_view key, float fallback) const {
  return Has(key) ? Number(key) : fallback;
}

// The range applies to the scene's value, not to the fallback.
float SceneSection::Number(std::string_view key, float fallback, Range range) const {
  return Has(key) ? Number(key, range) : fallback;
}

D3DXVECTOR3 SceneSection::Vector(std::string_view key, const D3DXVECTOR3& fallback) const {
  return Has(key) ? Vector(key) : fallback;
}

D3DCOLORVALUE SceneSection::Color(std::string_view key, const D3DCOLORVALUE& fallback) const {
  return Has(key) ? Color(key) : fallback;
}

namespace {

std::string TooLong(std::string_view what, std::size_t limit) {
  return std::string(what) + " longer than " + std::to_string(limit) + " characters";
}

// A value line's key and words within the limits, or the reason why not.
std::string CheckEntry(const SceneEntry& entry) {
  if (entry.key.size() > SceneLimits::kWordChars) return TooLong("a key", SceneLimits::kWordChars);
  if (entry.values.size() > SceneLimits::kValuesPerKey)
    return "'" + entry.key + "' has more than " + std::to_string(SceneLimits::kValuesPerKey) + " values";
  for (const std::string& word : entry.values)
    if (word.size() > SceneLimits::kWordChars) return "'" + entry.key + "' has a value" + TooLong("", SceneLimits::kWordChars);
  return {};
}

}  // namespace

SceneFile SceneFile::Parse(std::string_view text) {
  // Checked before any parsing, so the work and memory spent on a scene are bounded.
  if (text.size() > SceneLimits::kFileBytes)
    throw SceneError("the scene is " + std::to_string(text.size()) + " bytes long, more than the " +
                     std::to_string(SceneLimits::kFileBytes) + " a scene may have");
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  SceneFile scene;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline makes find return npos; the line then takes the whole rest and
    // the empty view ends the loop. The '\r' of a CRLF ending is trimmed later as a blank.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // Measured in bytes and before the comment is cut, so long comments count too.
    if (line.size() > SceneLimits::kLineChars) throw SceneError(where + TooLong("the line is", SceneLimits::kLineChars));
    // Cutting the comment before trimming also drops the blanks in front of it, and turns a line
    // with nothing but a comment into an empty one.
    line = line.substr(0, CommentStart(line));
    line = Trim(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) throw SceneError(where + "malformed section header");
      const std::string_view name = Trim(line.substr(1, line.size() - 2));
      if (name.size() > SceneLimits::kWordChars) throw SceneError(where + TooLong("a section name", SceneLimits::kWordChars));
      // Tested before adding, so exactly kSections sections are accepted and the next header
      // throws.
      if (scene.sections_.size() == SceneLimits::kSections)
        throw SceneError(where + "more than " + std::to_string(SceneLimits::kSections) + " sections");
      scene.sections_.emplace_back(std::string(name), lineNumber);
      continue;
    }
    // Only the first '=' splits the line; in "a = b=c" the value is the word "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) throw SceneError(where + "expected 'key = value'");
    if (scene.sections_.empty()) throw SceneError(where + "value outside of a section");
    // "key =" is stored as an entry without words; it is the accessors that refuse it.
    SceneEntry entry{std::string(Trim(line.substr(0, equals))), SplitValues(line.substr(equals + 1)),
                     lineNumber};
    if (entry.key.empty()) throw SceneError(where + "missing key");
    if (const std::string why = CheckEntry(entry); !why.empty()) throw SceneError(where + why);
    // Values go to the most recently opened section. A repeated header starts a new section
    // instead of extending the earlier one, which is what Sections relies on.
    SceneSection& section = scene.sections_.back();
    if (section.size() == SceneLimits::kKeysPerSection)
      throw SceneError(where + "more than " + std::to_string(SceneLimits::kKeysPerSection) + " keys in [" +
                       section.name() + "]");
    section.Add(std::move(entry));
  }
  return scene;
}

const SceneSection& SceneFile::Section(std::string_view name) const {
  for (const SceneSection& section : sections_)
    if (section.name() == name) return section;
  throw SceneError("no section [" + std::string(name) + "]");
}

// Returns an empty list when no section matches, unlike Section, which throws.
std::vector<const SceneSection*> SceneFile::Sections(std::string_view name) const {
  std::vector<const SceneSection*> found;
  for (const SceneSection& section : sections_)
    if (section.name() == name) found.push_back(&section);
  return found;
}

}  // namespace effects
