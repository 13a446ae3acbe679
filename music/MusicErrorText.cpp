/*
 * Turns a sound-library error code into a text by using the code as an index into a fixed table.
 * Codes outside the table get a general text, so the caller always receives a printable string.
 * The strings are literals: they stay valid for the whole run and must not be freed.
 */
#include <array>

#include "music/Music.h"

namespace {

// Indexed by the sound library's error code.
constexpr std::array<const char*, 19> kErrorTexts = {
    "No errors",                                                                                  // 0
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",                      // 1
    "This command failed because FSOUND_Init was not called",                                     // 2
    "Error initializing output device.",                                                          // 3
    "The output device is already in use and cannot be reused.",                                  // 4
    "Playing the sound failed.",                                                                  // 5
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",  // 6
    "Error setting cooperative level for hardware.",                                              // 7
    "Error creating hardware sound buffer.",                                                      // 8
    "File not found",                                                                             // 9
    "Unknown file format",                                                                        // 10
    "Error loading file",                                                                         // 11
    "Not enough memory ",                                                                         // 12
    "The version number of this file format is not supported",                                    // 13
    "An invalid parameter was passed to this function",                                           // 14
    "Tried to use an EAX command on a non EAX enabled channel or output.",                        // 15
    "Failed to allocate a new channel",                                                           // 16
    "Recording not supported on this device",                                                     // 17
    "Required Mediaplayer codec is not installed",                                                // 18
};
// The last code is 18, so the table needs 18 + 1 = 19 entries. This ties the declared size to the
// library's header; the order of the texts is not checked here and has to follow the codes.
static_assert(kErrorTexts.size() == FMOD_ERR_MEDIAPLAYER + 1, "one text per error code");

}  // namespace

const char* MusicErrorText(int code) {
  // The size is cast to int so that the comparison stays signed. Code 18 still finds its text, 19
  // is the first past the end, and negative codes are turned away before the cast to size_t below
  // would make them huge.
  if (code < 0 || code >= int(kErrorTexts.size())) return "Unknown error";
  return kErrorTexts[std::size_t(code)];
}
