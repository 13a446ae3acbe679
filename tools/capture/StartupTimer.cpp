#include "tools/capture/StartupTimer.h"

#include <d3d8.h>
#include <d3dx8.h>

#include <chrono>
#include <utility>

class CFileLoader;
class CRarReader;

namespace {

double g_archive = 0, g_textures = 0, g_parts = 0;
double g_nested = 0;  // seconds of timed calls inside the one running now

// Adds the call's time, less that of the timed calls inside it, to `phase`.
template <typename Call>
auto Timed(double& phase, Call call) {
  const double outer = std::exchange(g_nested, 0.0);
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  phase += seconds - g_nested;
  g_nested = outer + seconds;
  return result;
}

}  // namespace

// The wrapped host functions under their linker names (see CMakeLists.txt).
// The archive is timed in its reader, which every file load goes through.
int RealListDirectory(CRarReader* self, const char* path) asm("__real__ZN10CRarReader13ListDirectoryEPKc");
bool RealExtractFile(CRarReader* self, BYTE*& data, DWORD& size, const char* name, const char* archive,
                     const char* password) asm("__real__ZN10CRarReader11ExtractFileERPhRjPKcS4_S4_");
bool RealLoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader, IDirect3DTexture8** texture,
                     D3DXIMAGE_INFO* info) asm(
    "__real__Z11LoadTexturePKcP16IDirect3DDevice8P11CFileLoaderPP17IDirect3DTexture8P14D3DXIMAGE_INFO");
void RealLoadAllParts() asm("__real__Z12LoadAllPartsv");

int TimedListDirectory(CRarReader* self, const char* path) asm("__wrap__ZN10CRarReader13ListDirectoryEPKc");
bool TimedExtractFile(CRarReader* self, BYTE*& data, DWORD& size, const char* name, const char* archive,
                      const char* password) asm("__wrap__ZN10CRarReader11ExtractFileERPhRjPKcS4_S4_");
bool TimedLoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader, IDirect3DTexture8** texture,
                      D3DXIMAGE_INFO* info) asm(
    "__wrap__Z11LoadTexturePKcP16IDirect3DDevice8P11CFileLoaderPP17IDirect3DTexture8P14D3DXIMAGE_INFO");
void TimedLoadAllParts() asm("__wrap__Z12LoadAllPartsv");

int TimedListDirectory(CRarReader* self, const char* path) {
  return Timed(g_archive, [&] { return RealListDirectory(self, path); });
}

bool TimedExtractFile(CRarReader* self, BYTE*& data, DWORD& size, const char* name, const char* archive,
                      const char* password) {
  return Timed(g_archive, [&] { return RealExtractFile(self, data, size, name, archive, password); });
}

bool TimedLoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader, IDirect3DTexture8** texture,
                      D3DXIMAGE_INFO* info) {
  return Timed(g_textures, [&] { return RealLoadTexture(name, device, loader, texture, info); });
}

void TimedLoadAllParts() {
  Timed(g_parts, [] {
    RealLoadAllParts();
    return 0;
  });
}

namespace capture {

StartupTimes MeasuredStartupPhases() { return StartupTimes{g_archive, g_textures, g_parts, 0}; }

}  // namespace capture
