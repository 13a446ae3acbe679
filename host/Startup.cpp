/*
 * Brings the program up in stages, runs the main loop and takes everything down again. WinMain
 * creates the host objects one by one and publishes them in the shared block, through which other
 * code reaches them. BuildShow then loads the parts and assembles the timeline, using the services
 * published before it. Errors logged on the way are kept until Shutdown reports them.
 */
#include "host/Startup.h"

#include <memory>
#include <string>

#include <windows.h>

#include "archive/RarLoader.h"
#include "graphics/BitmapFont.h"
#include "graphics/D3DHandler.h"
#include "graphics/RenderTargets.h"
#include "graphics/ScreenQuad.h"
#include "host/ArchiveProblem.h"
#include "host/DemoManager.h"
#include "host/Errors.h"
#include "host/LoadingScreen.h"
#include "host/MainLoop.h"
#include "host/PicturePrefetch.h"
#include "host/Rehearsal.h"
#include "host/SettingsDialog.h"
#include "host/StartupPhases.h"
#include "host/TimelineScript.h"
#include "music/Music.h"
#include "parts/PartRegistry.h"
#include "parts/SharedHostBlock.h"
#include "sdk/ResourceRegistry.h"
#include "sdk/StateManager.h"

CFileLoader* g_fileLoaderOverride = nullptr;

namespace {

// The host's objects, each owned here from its creation to Shutdown, which
// lets them go in a fixed order; the shared host block only points at them.
std::unique_ptr<CBitmapFont> g_font;
std::unique_ptr<CRarLoader> g_loader;
std::unique_ptr<CD3DHandler> g_deviceManager;
std::unique_ptr<CZt3_StateManager> g_stateManager;
std::unique_ptr<CResourceRegistry> g_registry;
// Points at g_loader's object without owning it, so it has to be destroyed before g_loader. Stays
// null when a tool supplies the loader.
std::unique_ptr<CPicturePrefetch> g_pictures;

constexpr const char* kArchiveName = "zek_as.dat";

struct Resolution {
  UINT width, height;
};

// Any width other than 800 or 1024 falls back to 640 by 480; 1280, for example, does too.
Resolution ResolutionFor(int width) {
  if (width == 800) return {800, 600};
  if (width == 1024) return {1024, 768};
  return {640, 480};
}

// The archive's pictures get ready on worker threads while the dialog is up
// and start-up goes on; the textures are made from them on this thread, in
// the order asked for.
void StartPreparingPictures() {
  // Needs the archive opened already, as the names come from its directory. The loading picture
  // goes to the front because it is the first one BuildShow shows.
  g_pictures = std::make_unique<CPicturePrefetch>(
      kArchiveName, CPicturePrefetch::ArchivePictures(g_loader->Reader(), kLoadingPicture), g_loader.get(),
      CPicturePrefetch::WorkersForThisMachine());
  SetPreparedPictures(g_pictures.get());
}

// Joins the workers and drops what nobody asked for.
void StopPreparingPictures() {
  // Withdrawn before it is destroyed, so that texture loading is not left with a dangling pointer.
  SetPreparedPictures(nullptr);
  g_pictures.reset();
}

// Steps that may throw: targets, loading screen, parts, timeline, preinit.
// True when the show can start; false after logging why not.
bool BuildShow() {
  // The catches below cover the three kinds of exception the host throws. Each becomes one logged
  // message, followed by any context waiting for it, such as the reason the archive could not be
  // read.
  try {
    {
      const ScopedStartupPhase phase(StartupPhase::kServices);
      if (!CreateRenderTargets()) return false;  // it has logged what it could not create
      // ShowCursor keeps a count, so the call with TRUE after the main loop has to balance this
      // one.
      if (!g_windowed) ShowCursor(FALSE);
    }
    {
      const ScopedStartupPhase phase(StartupPhase::kLoadingScreen);
      ShowLoadingScreen();
    }
    {
      const ScopedStartupPhase phase(StartupPhase::kParts);
      RegisterSceneFiles(*g_globalObject->registry);
      // Must precede the timeline script: a renderer's constructor looks its part up by name and
      // throws when it is not registered.
      LoadAllParts();
    }
    {
      const ScopedStartupPhase phase(StartupPhase::kTimeline);
      RunTimelineScript();
    }
    const ScopedStartupPhase phase(StartupPhase::kPreinit);
    g_demoManager.PreinitAll();
    // The rehearsal below reads this table to decide how far into the show it goes. With an empty
    // table it would cover only the moments at time 0.
    g_demoManager.BuildPartFirstUseTable();
    RehearseSectionStarts(g_demoManager);
    return true;
  } catch (const CZEK_Exception& exception) {
    LogErrorMessage(exception.GetMessage());
  } catch (const std::string& text) {
    LogErrorMessage(text);
  } catch (const char* literal) {
    LogErrorMessage(literal);
  }
  return false;
}

}  // namespace

// Also runs after a partial start, hence the null tests. Whatever uses the device or the state
// manager is released before they are, and the shared block goes last because its pointers are
// cleared on the way.
void Shutdown() {
  IDirect3DDevice8* device = g_deviceManager ? g_deviceManager->device : nullptr;
  if (device != nullptr) ReleaseScreenQuad(device);
  // Does nothing when no error was logged, so a normal exit shows no box.
  ReportErrors();
  ReleaseMaskTarget();
  if (g_font) {
    g_font->ReleaseAll();
    g_font.reset();
  }
  if (g_globalObject != nullptr) {
    g_stateManager.reset();
    g_globalObject->stateManager = nullptr;
    // Only the host's own loader is deleted; a tool's loader stays with the tool.
    g_loader.reset();
    g_globalObject->loader = nullptr;
  }
  ReleaseCrossFadeTarget();
  UnloadAllParts();
  // Render targets and parts have been released by now, while the device manager still existed.
  g_deviceManager.reset();
  if (g_globalObject != nullptr) {
    g_globalObject->deviceManager = nullptr;
    g_globalObject->registry = nullptr;
  }
  g_registry.reset();
  ReleaseSharedHostBlock();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (!CreateSharedHostBlock()) {
    // Shown directly: nothing has been created yet, so there is nothing for Shutdown to do.
    MessageBoxA(nullptr, "unable to create the shared host block \"GlobalObject\"", "errors", MB_OK);
    return 0;
  }
  g_loader = std::make_unique<CRarLoader>();
  {
    const ScopedStartupPhase phase(StartupPhase::kArchive);
    if (!g_loader->OpenArchive(kArchiveName, CRarLoader::kModeProcessHeap))
      AddErrorContext(DescribeUnreadableArchive(kArchiveName));  // the first error it causes shows it
  }
  if (g_fileLoaderOverride) {
    g_globalObject->loader = g_fileLoaderOverride;  // every file from the tool's loader, none ahead
  } else {
    g_globalObject->loader = g_loader.get();
    StartPreparingPictures();
  }
  g_deviceManager = std::make_unique<CD3DHandler>();
  g_globalObject->deviceManager = g_deviceManager.get();

  bool confirmed = false;
  {
    const ScopedStartupPhase phase(StartupPhase::kDialog);
    // The dialog sets the width, the windowed flag and the music flag, so they are read only after
    // it returns.
    confirmed = RunSettingsDialog();
  }
  if (!confirmed) {
    // Before Shutdown, which deletes the loader that the prefetch points to.
    StopPreparingPictures();
    Shutdown();
    return 1;
  }
  const Resolution resolution = ResolutionFor(g_screenWidth);
  g_deviceManager->allowPureDevice = false;
  HRESULT created = E_FAIL;
  {
    const ScopedStartupPhase phase(StartupPhase::kDevice);
    created = g_deviceManager->Create(instance, DemoWindowProc, resolution.width, resolution.height, !g_windowed);
  }
  if (FAILED(created)) {
    StopPreparingPictures();
    Shutdown();
    return 0;
  }

  // Stays null when music is off; the later uses are behind the same flag.
  FSOUND_STREAM* stream = nullptr;
  if (g_musicEnabled) {
    const ScopedStartupPhase phase(StartupPhase::kMusic);
    std::string message;
    if (!InitMusic(stream, message)) {
      MessageBoxA(nullptr, message.c_str(), "fatal error", MB_OK);
      StopPreparingPictures();
      return 1;
    }
  }
  IDirect3DDevice8* device = g_deviceManager->device;
  // From here on PublishedDevice can find the device, which the timeline objects rely on.
  g_globalObject->device = device;
  {
    const ScopedStartupPhase phase(StartupPhase::kServices);
    // Created before the font, which is handed the state manager.
    g_stateManager = std::make_unique<CZt3_StateManager>(device);
    g_globalObject->stateManager = g_stateManager.get();
    g_registry = std::make_unique<CResourceRegistry>();
    g_globalObject->registry = g_registry.get();
    g_font = std::make_unique<CBitmapFont>("Arial", 12, 1, g_stateManager.get(), device);
    CreateScreenQuad(g_deviceManager.get());
  }

  const bool built = BuildShow();
  // Done whether or not the build succeeded: the workers are joined and untaken pictures freed
  // before the show starts or Shutdown runs.
  StopPreparingPictures();
  if (!built) {
    Shutdown();
    return 0;
  }
  // Read right before the music starts, so that the timeline and the music share a beginning and
  // loading time does not count.
  const DWORD startTime = timeGetTime();
  if (g_musicEnabled) StartMusic(stream);
  RunMainLoop(startTime, {&g_demoManager, g_deviceManager.get(), g_font.get(), g_musicEnabled});
  if (!g_windowed) ShowCursor(TRUE);
  if (g_musicEnabled) StopMusic(stream);
  Shutdown();
  return 0;
}
