#include "host/Startup.h"

#include <string>

#include <windows.h>

#include "archive/RarLoader.h"
#include "graphics/BitmapFont.h"
#include "graphics/D3DHandler.h"
#include "graphics/RenderTargets.h"
#include "graphics/ScreenQuad.h"
#include "host/DemoManager.h"
#include "host/Errors.h"
#include "host/LoadingScreen.h"
#include "host/MainLoop.h"
#include "host/SettingsDialog.h"
#include "host/StartupPhases.h"
#include "host/TimelineScript.h"
#include "music/Music.h"
#include "parts/PartRegistry.h"
#include "parts/SharedHostBlock.h"
#include "sdk/ResourceRegistry.h"
#include "sdk/StateManager.h"

CBitmapFont* g_font = nullptr;

namespace {

// The host's objects, each owned here from its creation to Shutdown.
CRarLoader* g_loader = nullptr;
CD3DHandler* g_deviceManager = nullptr;
CZt3_StateManager* g_stateManager = nullptr;

struct Resolution {
  UINT width, height;
};

Resolution ResolutionFor(int width) {
  if (width == 800) return {800, 600};
  if (width == 1024) return {1024, 768};
  return {640, 480};
}

// Steps that may throw: targets, loading screen, parts, timeline, preinit.
// True when the show can start; false after logging why not.
bool BuildShow() {
  try {
    {
      const ScopedStartupPhase phase(StartupPhase::kServices);
      if (!CreateRenderTargets()) return false;  // it has logged what it could not create
      if (!g_windowed) ShowCursor(FALSE);
    }
    {
      const ScopedStartupPhase phase(StartupPhase::kLoadingScreen);
      ShowLoadingScreen();
    }
    {
      const ScopedStartupPhase phase(StartupPhase::kParts);
      RegisterSceneFiles(*g_globalObject->registry);
      LoadAllParts();
    }
    {
      const ScopedStartupPhase phase(StartupPhase::kTimeline);
      RunTimelineScript();
    }
    const ScopedStartupPhase phase(StartupPhase::kPreinit);
    g_demoManager.PreinitAll();
    g_demoManager.BuildPartFirstUseTable();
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

void Shutdown() {
  IDirect3DDevice8* device = g_deviceManager != nullptr ? g_deviceManager->device : nullptr;
  if (device != nullptr) ReleaseScreenQuad(device);
  ReportErrors();
  ReleaseMaskTarget();
  if (g_font != nullptr) {
    g_font->ReleaseAll();
    delete g_font;
    g_font = nullptr;
  }
  if (g_globalObject != nullptr) {
    delete g_stateManager;
    g_stateManager = nullptr;
    g_globalObject->stateManager = nullptr;
    delete g_loader;
    g_loader = nullptr;
    g_globalObject->loader = nullptr;
  }
  ReleaseCrossFadeTarget();
  UnloadAllParts();
  delete g_deviceManager;
  g_deviceManager = nullptr;
  if (g_globalObject != nullptr) g_globalObject->deviceManager = nullptr;
  ReleaseSharedHostBlock();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (!CreateSharedHostBlock()) {
    MessageBoxA(nullptr, "unable to create the shared host block \"GlobalObject\"", "errors", MB_OK);
    return 0;
  }
  g_loader = new CRarLoader();
  {
    const ScopedStartupPhase phase(StartupPhase::kArchive);
    g_loader->OpenArchive("zek_as.dat", CRarLoader::kModeProcessHeap);
  }
  g_globalObject->loader = g_loader;
  g_deviceManager = new CD3DHandler();
  g_globalObject->deviceManager = g_deviceManager;

  bool confirmed = false;
  {
    const ScopedStartupPhase phase(StartupPhase::kDialog);
    confirmed = RunSettingsDialog();
  }
  if (!confirmed) {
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
    Shutdown();
    return 0;
  }

  FSOUND_STREAM* stream = nullptr;
  if (g_musicEnabled) {
    const ScopedStartupPhase phase(StartupPhase::kMusic);
    std::string message;
    if (!InitMusic(stream, message)) {
      MessageBoxA(nullptr, message.c_str(), "fatal error", MB_OK);
      return 1;
    }
  }
  IDirect3DDevice8* device = g_deviceManager->device;
  g_globalObject->device = device;
  {
    const ScopedStartupPhase phase(StartupPhase::kServices);
    g_stateManager = new CZt3_StateManager(device);
    g_globalObject->stateManager = g_stateManager;
    g_globalObject->registry = new CResourceRegistry();
    g_font = new CBitmapFont("Arial", 12, 1, g_stateManager, device);
    CreateScreenQuad(g_deviceManager);
  }

  if (!BuildShow()) {
    Shutdown();
    return 0;
  }
  const DWORD startTime = timeGetTime();
  if (g_musicEnabled) StartMusic(stream);
  RunMainLoop(startTime, {&g_demoManager, g_deviceManager, g_font, g_musicEnabled});
  if (!g_windowed) ShowCursor(TRUE);
  if (g_musicEnabled) StopMusic(stream);
  Shutdown();
  return 0;
}
