// What the device's objects cost in process memory, where llvmpipe keeps
// them: a texture no more than its chain, one program for the same text;
// and the way to fill a level without a lock's copy of it.
#include <epoxy/gl.h>
#include <malloc.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEK_TEST_UNDER_ASAN 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

#include <d3d8/texture_fill.h>

#include <cstring>

#include "device_fixture.h"
#include "program_cache.h"
#include "vertex_shader_object.h"

namespace d3d8test {
namespace {

// AddressSanitizer's allocator replaces malloc's, and mallinfo2 sees none of it.
std::size_t HeapInUse() {
#ifdef ZEK_TEST_UNDER_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

TEST_F(DeviceTest, AMipChainTakesItsOwnSizeBeforeItIsFirstDrawn) {
  constexpr std::size_t kChainBytes = 4 * (1024 * 1024 * 4 - 1) / 3;  // 1024x1024 down to 1x1
  const std::size_t before = HeapInUse();
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(1024, 1024, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
  const std::size_t grown = HeapInUse() - before;
  EXPECT_GE(grown, kChainBytes);
  EXPECT_LT(grown, kChainBytes + kChainBytes / 8);
  texture->Release();
}

TEST_F(DeviceTest, AWholeLevelIsFilledFromTheCallersTexels) {
  constexpr UINT kSide = 512;
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
  std::vector<std::uint32_t> texels(kSide * kSide);
  for (UINT i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  EXPECT_EQ(ZekFillTextureLevel(texture, 0, texels.data(), kSide * 4), D3D_OK);
  EXPECT_EQ(ZekFillTextureLevel(texture, 1, texels.data(), kSide * 4), D3DERR_INVALIDCALL);
  EXPECT_EQ(ZekFillTextureLevel(texture, 0, texels.data(), kSide * 2), D3DERR_INVALIDCALL);

  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(std::memcmp(locked.pBits, texels.data(), texels.size() * 4), 0);
  texture->UnlockRect(0);
  texture->Release();
}

zek::d3d8::ProgramKey ShaderKey(std::uint32_t shaderId) {
  zek::d3d8::ProgramKey key;
  std::memset(&key, 0, sizeof key);
  key.shaderId = shaderId;
  return key;
}

zek::d3d8::VertexShaderObject Shader(std::uint32_t id, const char* body) {
  zek::d3d8::VertexShaderObject shader;
  shader.id = id;
  shader.glsl = std::string("void zek_vs_main() { ") + body + " }\n";
  return shader;
}

TEST_F(DeviceTest, ShadersWithTheSameCodeShareOneProgram) {
  const auto first = Shader(1, "oPos = v0;"), same = Shader(2, "oPos = v0;"), other = Shader(3, "oPos = v1;");
  zek::d3d8::ProgramCache cache;
  const GLuint shared = cache.Get(ShaderKey(1), &first).id;
  ASSERT_NE(shared, 0u);
  EXPECT_EQ(cache.Get(ShaderKey(2), &same).id, shared);
  EXPECT_NE(cache.Get(ShaderKey(3), &other).id, shared);
  EXPECT_EQ(cache.size(), 3u);

  // The program goes with the last shader that uses it.
  cache.ForgetShader(1);
  EXPECT_TRUE(glIsProgram(shared));
  EXPECT_EQ(cache.Get(ShaderKey(2), &same).id, shared);
  cache.ForgetShader(2);
  EXPECT_FALSE(glIsProgram(shared));
  EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
}  // namespace d3d8test
