/*
 * Runs the texture and shader helpers against a real device on a hidden window, with archive files
 * served from memory; the matrix test alone uses a device that records its calls. A test that
 * needs the real device stops at REQUIRE_DEVICE when there is none. Two pieces of state outlive a
 * single test, the list of logged errors and the installed source of prepared pictures, so the
 * tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include <d3dx8.h>

#include "graphics/Shaders.h"
#include "graphics/Textures.h"
#include "host/Errors.h"
#include "graphics/tests/GlDevice.h"
#include "testkit/MemoryLoader.h"
#include "testkit/RecordingDevice.h"

namespace {

// The closing newline matters: CreateShaderFromText drops the last character, and without the
// newline that would be the 7 of v7.
constexpr char kPassThrough[] = "vs.1.0\nmov oPos, v0\nmov oT0.xy, v7\n";
// Registers 0 and 7 are the v0 and v7 that the shader above reads.
constexpr DWORD kDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                  D3DVSD_REG(7, D3DVSDT_FLOAT2), D3DVSD_END()};

// Assembles the whole text, last character included, unlike CreateShaderFromText. A failure is
// recorded but does not stop the test; the empty result has to be caught by the caller. The tokens
// are copied because the buffer's memory goes with its Release.
std::vector<BYTE> Assembled(const char* text) {
  ID3DXBuffer* code = nullptr;
  EXPECT_EQ(D3DXAssembleShader(text, static_cast<UINT>(std::strlen(text)), 0, nullptr, &code, nullptr), D3D_OK);
  if (!code) return {};
  const auto* bytes = static_cast<const BYTE*>(code->GetBufferPointer());
  std::vector<BYTE> tokens(bytes, bytes + code->GetBufferSize());
  code->Release();
  return tokens;
}

TEST(LoadTexture, LoadsAPictureAndReportsItsSize) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  MemoryLoader loader;
  loader.files["gfx\\small.tga"] = MakeTga(3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0, 0, 0xFFFFFFFF});
  IDirect3DTexture8* texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_TRUE(LoadTexture("gfx\\small.tga", gl.device, &loader, &texture, &info));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(info.Width, 3u);
  EXPECT_EQ(info.Height, 2u);
  texture->Release();
}

TEST(LoadTexture, FailsWithoutCreatingForMissingOrUnreadableFiles) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  MemoryLoader loader;
  loader.files["gfx\\broken.jpg"] = {0xFF, 0xD8, 0xFF, 0x00, 0x12};
  for (const char* name : {"gfx\\absent.jpg", "gfx\\broken.jpg"}) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_FALSE(LoadTexture(name, gl.device, &loader, &texture, nullptr)) << name;
    EXPECT_EQ(texture, nullptr) << name;
  }
  // Only the broken file was ever handed out; the absent one failed before any bytes existed.
  EXPECT_EQ(loader.handedOut, 1);
  IDirect3DTexture8* texture = nullptr;
  // The name is one the loader above knows, but a null loader loads nothing, so the failure comes
  // before any decoding.
  EXPECT_FALSE(LoadTexture("gfx\\broken.jpg", gl.device, nullptr, &texture, nullptr));
}

// A run-length TGA header (type 10, 32 bits) of any size and one packet: a
// few bytes that would decode to width * height pixels.
std::vector<BYTE> RunLengthTgaHeader(int width, int height) {
  // Width and height are stored low byte first: 20000 is 0x4E20 and becomes 0x20, 0x4E.
  return {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<BYTE>(width), static_cast<BYTE>(width >> 8),
          static_cast<BYTE>(height), static_cast<BYTE>(height >> 8), 32, 0x28, 0xFF, 1, 2, 3, 4};
}

TEST(LoadTexture, PicturesTooLargeAreRefusedWithTheirSizeAfterTheCallersMessage) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  // The first two cases have sides within the limit but 67108864 pixels, four times the allowed
  // number. The third has only 320000 pixels and is refused for its 20000 side alone.
  const struct {
    int width, height;
    const char* why;
  } cases[] = {
      {16384, 4096, "16384x4096 pixels, more than the 16777216 (sides up to 16384) a picture may have"},
      {8192, 8192, "8192x8192 pixels, more than the 16777216 (sides up to 16384) a picture may have"},
      {20000, 16, "20000x16 pixels, more than the 16777216 (sides up to 16384) a picture may have"},
  };
  for (const auto& c : cases) {
    MemoryLoader loader;
    loader.files["gfx\\big.tga"] = RunLengthTgaHeader(c.width, c.height);
    IDirect3DTexture8* texture = nullptr;
    g_errors.clear();
    EXPECT_FALSE(LoadTexture("gfx\\big.tga", gl.device, &loader, &texture, nullptr)) << c.width;
    EXPECT_EQ(texture, nullptr);
    // LoadTexture has already added its reason as context by now, yet the reason must come out
    // second, after the message logged here.
    LogErrorMessage("unable to load texture: gfx\\big.tga");
    EXPECT_EQ(g_errors, (std::vector<std::string>{"unable to load texture: gfx\\big.tga", std::string("gfx\\big.tga: ") + c.why}));
  }
  g_errors.clear();
}

// Hands out one picture prepared ahead, once.
class OnePreparedPicture final : public CPreparedPictures {
 public:
  OnePreparedPicture(std::string name, std::optional<zek::PreparedTexture> picture)
      : name_(std::move(name)), picture_(std::move(picture)) {}
  // Compares the text of the names, exactly. The exchange leaves nothing behind, so a second
  // request for the same name gets nothing. Misses are recorded in `asked` too.
  std::optional<zek::PreparedTexture> Take(const char* name) override {
    asked.push_back(name);
    return name == name_ ? std::exchange(picture_, std::nullopt) : std::nullopt;
  }
  std::vector<std::string> asked;

 private:
  std::string name_;
  std::optional<zek::PreparedTexture> picture_;
};

TEST(LoadTexture, TakesAPicturePreparedAheadAndLoadsTheRestItself) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  const auto tga = MakeTga(3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0, 0, 0xFFFFFFFF});
  // This name is deliberately not among the loader's files, so loading it can only succeed through
  // the prepared picture.
  OnePreparedPicture pictures("gfx\\ready.tga", PrepareForLoadTexture(tga.data(), DWORD(tga.size())));
  MemoryLoader loader;
  loader.files["gfx\\other.tga"] = tga;
  SetPreparedPictures(&pictures);
  IDirect3DTexture8* ready = nullptr;
  IDirect3DTexture8* other = nullptr;
  D3DXIMAGE_INFO info{};
  EXPECT_TRUE(LoadTexture("gfx\\ready.tga", gl.device, &loader, &ready, &info));
  EXPECT_EQ(loader.handedOut, 0);  // nothing read for it
  EXPECT_EQ(info.Width, 3u);
  EXPECT_TRUE(LoadTexture("gfx\\other.tga", gl.device, &loader, &other, nullptr));
  EXPECT_EQ(loader.handedOut, 1);
  // LoadTexture keeps a bare pointer to `pictures`, a local, so it must be removed before the test
  // returns. The ASSERTs, which may return early, therefore come after this line.
  SetPreparedPictures(nullptr);
  EXPECT_EQ(pictures.asked, (std::vector<std::string>{"gfx\\ready.tga", "gfx\\other.tga"}));
  ASSERT_NE(ready, nullptr);
  ASSERT_NE(other, nullptr);
  // Both textures come from the same bytes, so the prepared and the direct path must build equally
  // long mip chains.
  EXPECT_EQ(ready->GetLevelCount(), other->GetLevelCount());
  ready->Release();
  other->Release();
}

TEST(CreateShaderFromText, PassesTheTextWithoutItsLastCharacter) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  struct Case {
    const char* text;
    bool created;
  };
  const Case cases[] = {
      {kPassThrough, true},
      {"vs.1.0\nmov oPos, v0\nmov oT0.xy, v7", false},  // loses the 7: v is no register
      {"vs.1.0\nmov oPos, q0\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    DWORD handle = 0;
    EXPECT_EQ(CreateShaderFromText(gl.device, c.text, kDeclaration, 0, kVertexShader, &handle), c.created)
        << c.text;
    if (c.created) {
      EXPECT_NE(handle, 0u);
      gl.device->DeleteVertexShader(handle);
    }
  }
}

TEST(CreateShaderFromFile, CreatesFromCompiledTokensAndRejectsDamagedFiles) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  MemoryLoader loader;
  const std::vector<BYTE> tokens = Assembled(kPassThrough);
  // Stops here if assembly failed, and guarantees that there are enough bytes for the cuts below.
  ASSERT_GT(tokens.size(), 8u);
  loader.files["shaders\\pass.vso"] = tokens;
  loader.files["shaders\\cut.vso"] = std::vector<BYTE>(tokens.begin(), tokens.end() - 4);  // no end token
  // One byte less leaves a size that is not a whole number of 4-byte tokens.
  loader.files["shaders\\odd.vso"] = std::vector<BYTE>(tokens.begin(), tokens.end() - 1);
  DWORD handle = 0;
  ASSERT_TRUE(CreateShaderFromFile(gl.device, "shaders\\pass.vso", &loader, kDeclaration, 0, kVertexShader, &handle));
  EXPECT_NE(handle, 0u);
  gl.device->DeleteVertexShader(handle);
  for (const char* name : {"shaders\\cut.vso", "shaders\\odd.vso", "shaders\\absent.vso"})
    EXPECT_FALSE(CreateShaderFromFile(gl.device, name, &loader, kDeclaration, 0, kVertexShader, &handle)) << name;
}

TEST(SetMatrixConstants, LoadsTheTransposeIntoFourRegisters) {
  RecordingDevice device;
  D3DXMATRIX m;
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = static_cast<float>(i);
  SetMatrixConstants(&device, 5, m);
  D3DXMATRIX t;
  // Swapped indices make the expected transpose: the value 1 sits at row 0, column 1 of `m` and at
  // row 1, column 0 of `t`. The first register thus holds 0, 4, 8, 12.
  for (int i = 0; i < 16; ++i) t.m[i % 4][i / 4] = static_cast<float>(i);
  EXPECT_EQ(device.calls, std::vector<std::string>{"VSC 5 4" + RecordingDevice::M(&t)});
}

TEST(PictureMipFilter, NoneUnlessLevelZeroHasMoreTexelsThanPixelsAlongAnAxis) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(gl.device->CreateTexture(64, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
  const struct {
    float width, height;
    // Being a fraction of a pixel short, 63.9 for 64 texels, already calls for the linear filter.
    // At 32 x 32 the height is magnified, but the halved width decides.
    DWORD filter;
  } cases[] = {
      {64, 16, D3DTEXF_NONE},      {102.4f, 25.6f, D3DTEXF_NONE}, {1000, 16, D3DTEXF_NONE},
      {63.9f, 16, D3DTEXF_LINEAR}, {64, 15, D3DTEXF_LINEAR},       {32, 32, D3DTEXF_LINEAR},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureMipFilter(texture, c.width, c.height), c.filter) << c.width << " x " << c.height;
  // Without a texture there is no size to compare, and the answer falls back to linear.
  EXPECT_EQ(PictureMipFilter(nullptr, 64, 16), DWORD{D3DTEXF_LINEAR});
  texture->Release();
}

TEST(SetTextureTarget, MakesLevelZeroTheTargetWithItsViewport) {
  GlDevice gl(64, 64);
  REQUIRE_DEVICE(gl);
  IDirect3DTexture8* texture = nullptr;
  IDirect3DSurface8* depth = nullptr;
  ASSERT_EQ(gl.device->CreateTexture(128, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
            D3D_OK);
  ASSERT_EQ(gl.device->CreateDepthStencilSurface(128, 32, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
  EXPECT_EQ(SetTextureTarget(gl.device, texture, depth), D3D_OK);
  IDirect3DSurface8* level = nullptr;
  IDirect3DSurface8* target = nullptr;
  // This call and GetRenderTarget each add a reference, hence the separate releases of `level` and
  // `target`, though both should be the same surface.
  texture->GetSurfaceLevel(0, &level);
  gl.device->GetRenderTarget(&target);
  EXPECT_EQ(target, level);
  D3DVIEWPORT8 viewport{};
  gl.device->GetViewport(&viewport);
  // The sizes differ from the 64 x 64 back buffer and from each other, so a viewport left over or
  // with its sides swapped would show.
  EXPECT_EQ(viewport.Width, 128u);
  EXPECT_EQ(viewport.Height, 32u);
  target->Release();
  level->Release();
  depth->Release();
  texture->Release();
}

}  // namespace
