// libFuzzer target for the scene-file parser and its accessors. The input is
// a scene file; every bracketed word and every word before '=' in it is tried
// as a section name and, in each section found, as a key with each accessor.
// Only SceneError may come out of any of them.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "effects/common/SceneFile.h"

namespace {

// Candidate names: the text between '[' and ']', and before '=', trimmed.
std::set<std::string> Names(std::string_view text) {
  std::set<std::string> names;
  auto add = [&](std::string_view word) {
    while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.remove_prefix(1);
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t' || word.back() == '\r')) word.remove_suffix(1);
    if (names.size() < 32) names.emplace(word);
  };
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (const std::size_t open = line.find('['), close = line.find(']');
        open != std::string_view::npos && close != std::string_view::npos && open < close)
      add(line.substr(open + 1, close - open - 1));
    if (const std::size_t eq = line.find('='); eq != std::string_view::npos) add(line.substr(0, eq));
    start = end + 1;
  }
  return names;
}

template <typename Call>
void Try(Call call) {
  try {
    call();
  } catch (const effects::SceneError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  effects::SceneFile scene;
  try {
    scene = effects::SceneFile::Parse(text);
  } catch (const effects::SceneError&) {
    return 0;
  }
  const std::set<std::string> names = Names(text);
  for (const std::string& name : names) {
    Try([&] { scene.Section(name); });
    for (const effects::SceneSection* section : scene.Sections(name)) {
      for (const std::string& key : names) {
        Try([&] { section->Number(key); });
        Try([&] { section->Numbers(key); });
        Try([&] { section->Vector(key); });
        Try([&] { section->Color(key); });
        Try([&] { section->Word(key); });
        Try([&] { section->Words(key); });
        Try([&] { section->Number(key, 1.0f); });
        Try([&] { section->Vector(key, {0, 0, 0}); });
        Try([&] { section->Color(key, {0, 0, 0, 1}); });
      }
    }
  }
  return 0;
}
