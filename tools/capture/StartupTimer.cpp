#include "tools/capture/StartupTimer.h"

#include <d3d8.h>
#include <d3dx8.h>

#include <chrono>
#include <string>

class CFileLoader;
class CRarLoader;

namespace {

double g_archive = 0, g_textures = 0, g_parts = 0;

template <typename Call>
auto Timed(double& total, Call call) {
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace

// The wrapped host functions under their linker names (see CMakeLists.txt).
bool RealOpenArchive(CRarLoader* self, const std::string& path, int mode) asm(
    "__real__ZN10CRarLoader11OpenArchiveERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEi");
bool RealLoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader, IDirect3DTexture8** texture,
                     D3DXIMAGE_INFO* info) asm(
    "__real__Z11LoadTexturePKcP16IDirect3DDevice8P11CFileLoaderPP17IDirect3DTexture8P14D3DXIMAGE_INFO");
void RealLoadAllParts() asm("__real__Z12LoadAllPartsv");

bool TimedOpenArchive(CRarLoader* self, const std::string& path, int mode) asm(
    "__wrap__ZN10CRarLoader11OpenArchiveERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEi");
bool TimedLoadTexture(const char* name, IDirect3DDevice8* device, CFileLoader* loader, IDirect3DTexture8** texture,
                      D3DXIMAGE_INFO* info) asm(
    "__wrap__Z11LoadTexturePKcP16IDirect3DDevice8P11CFileLoaderPP17IDirect3DTexture8P14D3DXIMAGE_INFO");
void TimedLoadAllParts() asm("__wrap__Z12LoadAllPartsv");

bool TimedOpenArchive(CRarLoader* self, const std::string& path, int mode) {
  return Timed(g_archive, [&] { return RealOpenArchive(self, path, mode); });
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
