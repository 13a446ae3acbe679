/*
 * Writes debug text to stderr and keeps its tail in memory, so that a caller can take a mark, run
 * something and read back what was written since. One lock guards the tail and the running total
 * together.
 */
#include "win32/debug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr std::size_t kKeptChars = 4096;

struct RecentOutput {
  std::mutex lock;
  std::string text;        // the last kKeptChars characters written
  std::size_t total = 0;   // characters ever written
};

RecentOutput& Recent() {
  // Never destroyed: parts may write during the program's static teardown.
  static RecentOutput* recent = new RecentOutput();
  return *recent;
}

}  // namespace

extern "C" void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
  RecentOutput& recent = Recent();
  std::lock_guard guard(recent.lock);
  recent.text.append(text);
  recent.total += std::strlen(text);
  if (recent.text.size() > kKeptChars) recent.text.erase(0, recent.text.size() - kKeptChars);
}

std::size_t ZekDebugOutputMark() {
  RecentOutput& recent = Recent();
  std::lock_guard guard(recent.lock);
  return recent.total;
}

std::string ZekDebugOutputSince(std::size_t mark) {
  RecentOutput& recent = Recent();
  std::lock_guard guard(recent.lock);
  // With a total of 5000, mark 4900 returns the last 100 characters, mark 0 only the 4096 still
  // kept, and a mark past the total an empty string.
  const std::size_t written = recent.total - std::min(mark, recent.total);
  return recent.text.substr(recent.text.size() - std::min(written, recent.text.size()));
}
