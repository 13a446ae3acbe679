// Vertex input: declarations over two streams, index buffers, vertex
// shaders with constants, buffer locking.
#include <d3d8/vertex_shader_glsl.h>

#include <algorithm>
#include <cstring>

#include "device_fixture.h"

namespace zek::d3d8 {
// Present when the translator is part of the library.
bool TranslateVertexShader(const DWORD*, std::size_t, std::string&, std::string&) __attribute__((weak));
}  // namespace zek::d3d8

namespace d3d8test {
namespace {

// Gives the drawing tests below their buffers. Each helper returns a buffer that the calling test
// owns: the test binds it, draws, unbinds it and then calls Release.
class StreamsTest : public DeviceTest {
 protected:
  // The buffer takes its size from the data, so four 12-byte positions make 48 bytes. Checks here
  // are EXPECT because ASSERT can only be used in functions that return void.
  template <class T>
  IDirect3DVertexBuffer8* Vertices(const std::vector<T>& data) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    const UINT bytes = static_cast<UINT>(data.size() * sizeof(T));
    EXPECT_EQ(device_->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &buffer), D3D_OK);
    BYTE* p = nullptr;
    // Offset 0 with size 0 locks the whole buffer, so the copy below may fill all of it.
    EXPECT_EQ(buffer->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, data.data(), bytes);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    return buffer;
  }
  IDirect3DIndexBuffer8* QuadIndices() {
    // Two triangles sharing the edge 1-2. With the corners in quad_'s order both run clockwise on
    // screen, the winding that Direct3D's default culling keeps.
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    IDirect3DIndexBuffer8* buffer = nullptr;
    EXPECT_EQ(device_->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    BYTE* p = nullptr;
    buffer->Lock(0, sizeof indices, &p, D3DLOCK_DISCARD);
    std::memcpy(p, indices, sizeof indices);
    buffer->Unlock();
    return buffer;
  }
  // Three tightly packed floats: sizeof(Position), 12 bytes, is the stride the tests give for
  // stream 0 and must match D3DVSDT_FLOAT3.
  struct Position {
    float x, y, z;
  };
  // A quad over clip space -1..1 (identity transforms).
  const std::vector<Position> quad_ = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
};

using StreamStateTest = NullDeviceTest;

TEST_F(StreamsTest, TwoStreamDeclarationBlendsWithItsDiffuseAlpha) {
  // Positions come from stream 0 and colours from stream 1, each with its own stride. The null
  // function in the call below leaves the vertices to the fixed-function pipeline.
  const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3), D3DVSD_STREAM(1),
                               D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR), D3DVSD_END()};
  DWORD shader = 0;
  ASSERT_EQ(device_->CreateVertexShader(declaration, nullptr, &shader, 0), D3D_OK);
  IDirect3DVertexBuffer8* positions = Vertices(quad_);
  IDirect3DVertexBuffer8* colours = Vertices(std::vector<D3DCOLOR>(4, 0x80FF0000));
  IDirect3DIndexBuffer8* indices = QuadIndices();
  device_->SetTexture(0, nullptr);
  // Argument 2 is by default the current colour, which in stage 0 is the diffuse one. Alpha needs
  // the same choice, since its default takes the texture's alpha and no texture is set.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  ASSERT_EQ(device_->SetVertexShader(shader), D3D_OK);
  device_->SetStreamSource(0, positions, sizeof(Position));
  device_->SetStreamSource(1, colours, sizeof(D3DCOLOR));
  device_->SetIndices(indices, 0);
  // Vertices 0 to 3 are used, and two triangles from index 0 read all six indices.
  ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  const auto pixels = ReadBackBuffer();
  // Alpha 0x80 is 128/255, about 0.502: red gives 255 * 0.502 = 128 and the blue behind it 255 *
  // 0.498 = 127. That is 0x80007F against 0x800080, hence the tolerance of 1. The two opposite
  // corners lie in different triangles, so both must have been drawn.
  EXPECT_LE(MaxChannelDifference(Pixel(pixels, 0, 0), 0x800080), 1);
  EXPECT_LE(MaxChannelDifference(Pixel(pixels, kWidth - 1, kHeight - 1), 0x800080), 1);

  // Without stream 1 the draw cannot read its colours.
  device_->SetStreamSource(1, nullptr, 0);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  // Unbinding comes before the releases, so that the device is not left with a stream or index
  // buffer the test has given up.
  device_->SetStreamSource(0, nullptr, 0);
  device_->SetIndices(nullptr, 0);
  // The shader is still the current one here, and deleting it must succeed all the same.
  EXPECT_EQ(device_->DeleteVertexShader(shader), D3D_OK);
  indices->Release();
  colours->Release();
  positions->Release();
}

TEST_F(StreamsTest, PrimitiveTypesCoverTheExpectedPixels) {
  // A fan and a strip over the same quad, from a vertex buffer with a start vertex.
  struct Vertex {
    // The order and size must match D3DFVF_XYZRHW | D3DFVF_DIFFUSE: four floats, then the colour,
    // 20 bytes. With rhw the positions are already in screen pixels and no transform applies.
    float x, y, z, rhw;
    D3DCOLOR colour;
  };
  const D3DCOLOR c = 0xFFFFFFFF;
  // Direct3D 8 has pixel centres at whole coordinates, so edges at -0.5 and 31.5 take in columns 0
  // to 31, and -0.5 and 23.5 take in rows 0 to 23.
  const std::vector<Vertex> vertices = {{0, 0, 0, 1, 0},  // skipped by the start vertex
                                        {-0.5f, -0.5f, 0.5f, 1, c}, {31.5f, -0.5f, 0.5f, 1, c},
                                        {31.5f, 23.5f, 0.5f, 1, c}, {-0.5f, 23.5f, 0.5f, 1, c}};
  IDirect3DVertexBuffer8* buffer = Vertices(vertices);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  device_->SetStreamSource(0, buffer, sizeof(Vertex));
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // A fan of two triangles reads 2 + 2 vertices, here 1 to 4, the last in the buffer. Starting at
  // 2 would need vertex 5, which does not exist.
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, 1, 2), D3D_OK);
  auto pixels = ReadBackBuffer();
  // The first and last covered pixels are white; one column or one row further the clear colour
  // must remain.
  EXPECT_EQ(Pixel(pixels, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Pixel(pixels, 31, 23) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Pixel(pixels, 32, 23) & 0xFFFFFF, 0u);
  EXPECT_EQ(Pixel(pixels, 31, 24) & 0xFFFFFF, 0u);
  // Reading past the end of the buffer is refused.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, 2, 2), D3DERR_INVALIDCALL);
  device_->SetStreamSource(0, nullptr, 0);
  buffer->Release();
}

TEST_F(StreamsTest, ThirtyTwoBitIndicesWithABaseVertex) {
  struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
  };
  // These four share one point and so cover no pixel. If the base vertex were ignored, the quad
  // would vanish and the checks would find black.
  std::vector<Vertex> vertices(4, Vertex{0, 0, 0.5f, 0xFFFF0000});  // skipped by the base vertex
  for (const Position& p : quad_) vertices.push_back({p.x, p.y, p.z, 0xFF00FF00});
  IDirect3DVertexBuffer8* buffer = Vertices(vertices);
  // The leading 7s are there to be skipped: with the base vertex of 4 they would name vertex 11 of
  // a buffer that has 8.
  const DWORD indices[8] = {7, 7, 0, 1, 2, 2, 1, 3};  // the quad from index 2 on
  IDirect3DIndexBuffer8* indexBuffer = nullptr;
  ASSERT_EQ(device_->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &indexBuffer), D3D_OK);
  BYTE* p = nullptr;
  indexBuffer->Lock(0, 0, &p, 0);
  std::memcpy(p, indices, sizeof indices);
  indexBuffer->Unlock();
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  device_->SetStreamSource(0, buffer, sizeof(Vertex));
  // The 4 is added to every index, so 0 to 3 fetch vertices 4 to 7, the green quad.
  device_->SetIndices(indexBuffer, 4);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // Two triangles from index 2 read indices 2 to 7, exactly up to the end. The refused draw
  // further down starts at 4 and would need indices up to 9.
  ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 2, 2), D3D_OK);
  const auto pixels = ReadBackBuffer();
  EXPECT_EQ(Pixel(pixels, 1, 1) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Pixel(pixels, kWidth - 2, kHeight - 2) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 4, 2), D3DERR_INVALIDCALL);  // past the end
  device_->SetStreamSource(0, nullptr, 0);
  device_->SetIndices(nullptr, 0);
  indexBuffer->Release();
  buffer->Release();
}

// The bytes live in the device's buffer alone: each lock sees what earlier
// ones left, a new buffer is zeros, a discarding lock leaves the rest alone.
TEST_F(StreamsTest, LocksSeeWhatEarlierLocksWrote) {
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &buffer), D3D_OK);
  BYTE* p = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &p, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(std::count(p, p + 64, BYTE{0}), 64);
  buffer->Unlock();
  // The ranges overlap on purpose: the first write fills all 64 bytes with 1, the next puts 2 in
  // bytes 16 to 31, the last puts 3 in bytes 32 to 47.
  const struct {
    UINT offset, size;
    DWORD flags;
  } writes[] = {{0, 64, 0}, {16, 16, D3DLOCK_DISCARD}, {32, 16, D3DLOCK_NOOVERWRITE}};
  for (std::size_t i = 0; i < std::size(writes); ++i) {
    ASSERT_EQ(buffer->Lock(writes[i].offset, writes[i].size, &p, writes[i].flags), D3D_OK);
    // Lock returns a pointer to the locked offset, not to the start of the buffer, so the fill
    // begins at p itself.
    std::memset(p, static_cast<int>(i + 1), writes[i].size);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
  }
  ASSERT_EQ(buffer->Lock(0, 0, &p, D3DLOCK_READONLY), D3D_OK);
  // The last quarter still holds 1 from the first write, which shows that the discarding lock of
  // bytes 16 to 31 did not clear what lay outside its range.
  const BYTE expected[4] = {1, 2, 3, 1};  // by 16-byte quarter
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], expected[i / 16]) << "byte " << i;
  buffer->Unlock();
  buffer->Release();
}

TEST_F(StreamStateTest, LockFlagsKeepOrReplaceTheContents) {
  IDirect3DVertexBuffer8* buffer = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &buffer), D3D_OK);
  BYTE* p = nullptr;
  const DWORD flags[] = {0, D3DLOCK_DISCARD, D3DLOCK_NOOVERWRITE, D3DLOCK_NOSYSLOCK};
  for (DWORD f : flags) {
    ASSERT_EQ(buffer->Lock(16, 16, &p, f), D3D_OK) << f;
    // The fill comes before the second Lock, which is handed the same p.
    std::memset(p, static_cast<int>(f & 0xff), 16);
    EXPECT_EQ(buffer->Lock(0, 0, &p, 0), D3DERR_INVALIDCALL);  // already locked
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
  }
  // 60 + 8 = 68 is beyond the 64 bytes. The refused lock must leave the buffer unlocked, which is
  // why the Unlock after it fails too.
  EXPECT_EQ(buffer->Lock(60, 8, &p, 0), D3DERR_INVALIDCALL);  // past the end
  EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
  D3DVERTEXBUFFER_DESC desc{};
  buffer->GetDesc(&desc);
  EXPECT_EQ(desc.Size, 64u);
  EXPECT_EQ(desc.Type, D3DRTYPE_VERTEXBUFFER);
  buffer->Release();
}

TEST_F(StreamsTest, VertexShaderUsesItsConstants) {
  // A weak function that nothing defines has a null address, so this tests whether the translator
  // was linked in.
  if (!zek::d3d8::TranslateVertexShader) GTEST_SKIP() << "vertex shader translator not built in";
  // vs.1.1: m4x4 oPos, v0, c0 / mov oD0, c4
  const DWORD function[] = {D3DVS_VERSION(1, 1),
                            D3DSIO_M4x4, 0xC00F0000, 0x90E40000, 0xA0E40000,
                            D3DSIO_MOV, 0xD00F0000, 0xA0E40004,
                            D3DVS_END()};
  // Register 0 is the shader's v0. A FLOAT3 input gets w = 1, which the matrix product needs to
  // give a position with w = 1.
  const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
  DWORD shader = 0;
  ASSERT_EQ(device_->CreateVertexShader(declaration, function, &shader, 0), D3D_OK);
  // Half size in x, colour from c4.
  const float constants[5][4] = {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0.0f, 1.0f, 0.5f, 1.0f}};
  // Five registers of four floats: c0 to c3 are the matrix rows and c4 is the colour.
  ASSERT_EQ(device_->SetVertexShaderConstant(0, constants, 5), D3D_OK);
  IDirect3DVertexBuffer8* positions = Vertices(quad_);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(device_->SetVertexShader(shader), D3D_OK);
  device_->SetStreamSource(0, positions, sizeof(Position));
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  const auto pixels = ReadBackBuffer();
  // The colour (0, 1, 0.5) becomes 0x00FF80; 0.5 * 255 is 127.5, so rounding either way is
  // accepted.
  EXPECT_LE(MaxChannelDifference(Pixel(pixels, kWidth / 2, kHeight / 2), 0x00FF80), 1);
  EXPECT_EQ(Pixel(pixels, 2, kHeight / 2) & 0xFFFFFF, 0u);  // outside the half-width quad
  // Halving x leaves -0.5 to 0.5 of clip space, which is kWidth / 4 to 3 * kWidth / 4 on screen.
  // This pixel is just inside the left edge, in the top row, as the height is not scaled.
  EXPECT_LE(MaxChannelDifference(Pixel(pixels, kWidth / 4 + 1, 0), 0x00FF80), 1);
  device_->SetStreamSource(0, nullptr, 0);
  // Makes a plain vertex format current first, so that the shader is no longer in use when it is
  // deleted.
  device_->SetVertexShader(D3DFVF_XYZ);
  EXPECT_EQ(device_->DeleteVertexShader(shader), D3D_OK);
  positions->Release();
}

TEST_F(StreamStateTest, DeclarationConstantsLoadWhenTheShaderIsSet) {
  // D3DVSD_CONST(7, 1) announces one register, c7, and the four tokens after it are that
  // register's floats as raw bits.
  const DWORD declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_CONST(7, 1),
                               0x3F800000 /* 1.0 */, 0x40000000 /* 2.0 */, 0, 0, D3DVSD_END()};
  DWORD shader = 0;
  ASSERT_EQ(device_->CreateVertexShader(declaration, nullptr, &shader, 0), D3D_OK);
  ASSERT_EQ(device_->SetVertexShader(shader), D3D_OK);
  float c7[4] = {};
  device_->GetVertexShaderConstant(7, c7, 1);
  EXPECT_EQ(c7[0], 1.0f);
  EXPECT_EQ(c7[1], 2.0f);
  DWORD size = 0;
  // With no destination given, the call only reports the size in bytes: eight tokens, constants
  // and end token included, make 32.
  ASSERT_EQ(device_->GetVertexShaderDeclaration(shader, nullptr, &size), D3D_OK);
  EXPECT_EQ(size, sizeof declaration);
  device_->SetVertexShader(D3DFVF_XYZ);
  device_->DeleteVertexShader(shader);
  const DWORD badType[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, 9 /* no such type */), D3DVSD_END()};
  // The unknown type is refused at creation, so there is no shader to delete afterwards.
  EXPECT_EQ(device_->CreateVertexShader(badType, nullptr, &shader, 0), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace d3d8test
