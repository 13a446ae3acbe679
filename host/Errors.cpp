#include "host/Errors.h"

#include <cstdarg>
#include <cstdio>

#include <windows.h>

namespace {

constexpr int kExceptionBufferBytes = 2048;
constexpr int kLogBufferBytes = 512;

// vsnprintf never writes past the buffer and always terminates it, so text
// longer than the buffer is cut.
std::string FormatBounded(char* buffer, int bytes, const char* format, va_list args) {
  const int written = std::vsnprintf(buffer, static_cast<std::size_t>(bytes), format, args);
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
  g_errors.push_back(FormatBounded(buffer, kLogBufferBytes, format, args));
  va_end(args);
}

void LogErrorMessage(const std::string& message) { g_errors.push_back(message); }

void ReportErrors() {
  if (g_errors.empty()) return;

  std::string allMessages;
  FILE* log = std::fopen("debug.log", "a");  // text mode is the only mode here;
  for (const std::string& message : g_errors) {
    if (log) std::fprintf(log, "%s\n", message.c_str());
    allMessages += message;
    allMessages += '\n';
  }
  if (log) {
    std::fclose(log);
  } else {
    // The report must still reach the user when the directory is read-only.
    OutputDebugStringA("debug.log could not be opened for appending\n");
  }
  MessageBoxA(nullptr, allMessages.c_str(), "errors", MB_OK);
}
