// CBitmapFont: short lines of text drawn with Direct3D. At creation the
// win32 layer's GDI draws every printable character once into a bitmap, which
// becomes an alpha-mask texture; drawing builds two screen-space triangles per
// character and draws them in batches of at most 100 triangles.
#pragma once

#include <d3d8.h>

#include "sdk/RenderStateSet.h"

class CZt3_StateManager;

// fontFlags bits.
constexpr DWORD kFontBold = 1;
constexpr DWORD kFontItalic = 2;
constexpr DWORD kFontDepthTest = 4;
// drawFlags bit: linear texture filtering instead of point sampling.
constexpr DWORD kDrawFiltered = 4;

// A text vertex: screen position in pixels, colour, texture coordinate.
struct TextVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
static_assert(sizeof(TextVertex) == 28);
constexpr DWORD kTextVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

constexpr int kFontNameSize = 80;
constexpr int kFirstGlyph = 32;   // space
constexpr int kGlyphSlots = 96;   // characters 32 to 127; 127 itself stays empty
constexpr UINT kTextVertices = 300;
constexpr UINT kMaxBatchVertices = 294;  // a batch is drawn once it holds more than this

class CBitmapFont {
 public:
  // Creates the glyph texture and the vertex buffer; failures leave the font
  // partly built and are not reported (DrawString then returns E_FAIL).
  CBitmapFont(const char* name, DWORD height, DWORD flags, CZt3_StateManager* manager,
              IDirect3DDevice8* d3dDevice);
  ~CBitmapFont();
  CBitmapFont(const CBitmapFont&) = delete;
  CBitmapFont& operator=(const CBitmapFont&) = delete;

  // Draws `text` with the top left of its first line at (x, y); "\n" starts a
  // new line at x, one space height lower. Characters outside 32..126 are
  // skipped. Call between BeginScene and EndScene.
  HRESULT DrawString(float x, float y, D3DCOLOR color, const char* text, DWORD drawFlags);
  // Formats into 512 characters (longer text is cut at 511) and draws it.
  HRESULT DrawFormatted(float x, float y, D3DCOLOR color, DWORD drawFlags, const char* format, ...)
      __attribute__((format(printf, 6, 7)));
  // Releases the vertex buffer and the texture and forgets the device.
  void ReleaseAll();

  char fontName[kFontNameSize];
  DWORD fontHeight;  // points
  DWORD fontFlags;
  IDirect3DDevice8* device;            // not owned
  IDirect3DTexture8* glyphTexture;     // owned
  IDirect3DVertexBuffer8* vertexBuffer;  // owned, kTextVertices vertices
  DWORD textureWidth;
  DWORD textureHeight;
  float textScale;  // below 1 when the device cannot hold the wanted size
  float glyphCoords[kGlyphSlots][4];  // left, top, right, bottom in texture coordinates
  RenderStateSet states;
  CZt3_StateManager* stateManager;  // not owned

 private:
  HRESULT CreateGlyphTexture();
  HRESULT RasteriseGlyphs();
  HRESULT CreateVertexBufferAndStates();
  HRESULT DrawBatch(UINT triangles);
};
