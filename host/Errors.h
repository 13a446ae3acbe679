// Errors of start-up: the exception with a formatted message, the error list
// and the report that shows and logs it.
//
// Three kinds of exception are thrown in the host: CZEK_Exception (by value),
// text exceptions (a std::string thrown by value) and literal exceptions (a
// const char* to static text). Start-up catches the first two.
#pragma once

#include <string>
#include <vector>

#define ZEK_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))

class CZEK_Exception {
 public:
  // Formats like printf into 2048 bytes; longer text is cut.
  explicit CZEK_Exception(const char* format, ...) ZEK_PRINTF_FORMAT(2, 3);
  CZEK_Exception(const CZEK_Exception&) = default;
  CZEK_Exception& operator=(const CZEK_Exception&) = default;
  virtual ~CZEK_Exception();

  const std::string& GetMessage() const { return message; }

 private:
  std::string message;
};

// Every message collected during the run, in order. Only grows.
extern std::vector<std::string> g_errors;

// Formats like printf into 512 bytes (longer text is cut) and appends it.
void LogError(const char* format, ...) ZEK_PRINTF_FORMAT(1, 2);
// Appends a finished message unchanged, e.g. an exception's text.
void LogErrorMessage(const std::string& message);

// What a user needs to know beyond a message: each non-empty line of `text`
// follows the next message logged (LogError or LogErrorMessage), as a
// message of its own, at most 8 lines of at most 511 characters.
void AddErrorContext(const std::string& text);

// When g_errors is not empty: appends each message as one line to "debug.log"
// in the working directory and shows them all in one box captioned "errors".
// Does nothing at all when the list is empty. The list is kept.
void ReportErrors();
