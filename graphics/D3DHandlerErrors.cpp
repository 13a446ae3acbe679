/*
 * Turns a result code into the sentence shown to the user, by searching a constant table from the
 * top and falling back to a general text when the code is not listed. ShowError calls the lookup
 * and appends its own closing line, so the texts here carry no line about exiting or switching
 * device.
 */
#include "graphics/D3DHandlerErrors.h"

namespace {

// Pairs one exact code with its text; codes are not grouped by severity or facility.
struct ErrorText {
  HRESULT code;
  const char* text;
};

// Line breaks are part of the texts and set the width of the message box. A new code needs a row
// here, or users see the generic text.
constexpr ErrorText kErrorTexts[] = {
    {E_OUTOFMEMORY, "Not enough memory."},
    {D3DHANDLER_ERR_NODIRECT3D,
     "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
     "DirectX is correctly installed on your\nsystem.  Also make sure that this program\n"
     "was compiled with header files that match\nthe installed DirectX DLLs."},
    {D3DHANDLER_ERR_NOCOMPATIBLEDEVICES, "Could not find any compatible Direct3D\ndevices."},
    {D3DHANDLER_ERR_NOWINDOWABLEDEVICES,
     "This sample cannot run in a desktop\nwindow with the current display settings.\n"
     "Please change your desktop settings to a\n16- or 32-bit display mode and re-run this\n"
     "sample."},
    {D3DHANDLER_ERR_NOHARDWAREDEVICE, "No hardware-accelerated Direct3D devices\nwere found."},
    {D3DHANDLER_ERR_HALNOTCOMPATIBLE,
     "This sample requires functionality that is\nnot available on your Direct3D hardware\n"
     "accelerator."},
    {D3DHANDLER_ERR_NOWINDOWEDHAL,
     "Your Direct3D hardware accelerator cannot\nrender into a window.\n"
     "Press F2 while the app is running to see a\nlist of available devices and modes."},
    {D3DHANDLER_ERR_NODESKTOPHAL,
     "Your Direct3D hardware accelerator cannot\nrender into a window with the current\n"
     "desktop display settings.\n"
     "Press F2 while the app is running to see a\nlist of available devices and modes."},
    {D3DHANDLER_ERR_NOHALTHISMODE,
     "This sample requires functionality that is\nnot available on your Direct3D hardware\n"
     "accelerator with the current desktop display\nsettings.\n"
     "Press F2 while the app is running to see a\nlist of available devices and modes."},
    {D3DHANDLER_ERR_NONZEROREFCOUNT,
     "A D3D object has a non-zero reference\ncount (meaning things were not properly\n"
     "cleaned up)."},
    {D3DHANDLER_ERR_MEDIANOTFOUND, "Could not load required media."},
    {D3DHANDLER_ERR_RESETFAILED, "Could not reset the Direct3D device."},
    {D3DERR_OUTOFVIDEOMEMORY, "Not enough video memory."},
};

// Also the answer for success codes, since the lookup does not test for failure.
constexpr const char* kGenericText =
    "Generic application error. Enable\ndebug output for detailed information.";

}  // namespace

// The result is never null and points to a string literal, so the caller must neither free nor
// change it.
const char* D3DHandlerErrorText(HRESULT code) {
  for (const auto& entry : kErrorTexts) {
    if (entry.code == code) return entry.text;
  }
  return kGenericText;
}
