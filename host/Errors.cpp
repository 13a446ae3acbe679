/*
 * Collects messages in one growing list and reports them in one go. Text is formatted into a fixed
 * stack buffer, then Append puts it in g_errors followed by the context lines waiting in
 * g_pendingContext, so AddErrorContext has to be called before the message it explains.
 * ReportErrors reads the list and leaves it as it is.
 */
#include "host/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <windows.h>

namespace {

constexpr int kExceptionBufferBytes = 2048;
constexpr int kLogBufferBytes = 512;
// Limits the lines waiting across several AddErrorContext calls; the queue empties when a message
// is logged.
constexpr std::size_t kMaxContextLines = 8;

std::vector<std::string> g_pendingContext;

void Append(std::string message) {
  g_errors.push_back(std::move(message));
  for (std::string& line : g_pendingContext) g_errors.push_back(std::move(line));
  g_pendingContext.clear();
}

// vsnprintf never writes past the buffer and always terminates it, so text
// longer than the buffer is cut.
std::string FormatBounded(char* buffer, int bytes, const char* format, va_list args) {
  const int written = std::vsnprintf(buffer, static_cast<std::size_t>(bytes), format, args);
  // A negative result means the text could not be formatted, so the buffer is not read.
  if (written < 0) return std::string();
  return std::string(buffer);
}

}  // namespace

std::vector<std::string> g_errors;

CZEK_Exception::CZEK_Exception(const char* format, ...) {
  char buffer[kExceptionBufferBytes];
  va_list args;
  va_start(args, format);
  message = FormatBounded(buffer, kExceptionBufferBytes, format, args);
  va_end(args);
}

CZEK_Exception::~CZEK_Exception() = default;

void LogError(const char* format, ...) {
  char buffer[kLogBufferBytes];
  va_list args;
  va_start(args, format);
  std::string message = FormatBounded(buffer, kLogBufferBytes, format, args);
  va_end(args);
  Append(std::move(message));
}

void LogErrorMessage(const std::string& message) { Append(message); }

void AddErrorContext(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && g_pendingContext.size() < kMaxContextLines) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Cuts a line to 511 characters, the most LogError can produce. Of a 600-character line the
    // last 89 are dropped, because the next search starts after its newline.
    std::string line = text.substr(start, std::min<std::size_t>(end - start, kLogBufferBytes - 1));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) g_pendingContext.push_back(std::move(line));
    start = end + 1;
  }
}

void ReportErrors() {
  if (g_errors.empty()) return;

  std::string allMessages;
  FILE* log = std::fopen("debug.log", "a");  // text mode is the only mode here;
  int failure = log ? 0 : errno;
  for (const std::string& message : g_errors) {
    if (log && std::fprintf(log, "%s\n", message.c_str()) < 0 && failure == 0) failure = errno;
    allMessages += message;
    allMessages += '\n';
  }
  // Buffered text may reach the disk only here, so a full disk can first show up at the close;
  // failure keeps the earliest error.
  if (log && std::fclose(log) != 0 && failure == 0) failure = errno;
  // The report must still reach the user when the log cannot take it (a
  // read-only directory, a full disk).
  if (failure != 0) {
    const std::string why = std::string("debug.log could not be written: ") + std::strerror(failure) + "\n";
    OutputDebugStringA(why.c_str());
  }
  MessageBoxA(nullptr, allMessages.c_str(), "errors", MB_OK);
}
