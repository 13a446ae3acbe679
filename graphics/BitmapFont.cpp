/*
 * Builds the GPU side of a font and turns strings into textured, alpha-blended quads. The
 * constructor creates the glyph texture first, then the vertex buffer and the render states that
 * refer to that texture. DrawString applies those states, looks up each character's rectangle in
 * glyphCoords and fills the locked buffer, handing it to DrawBatch whenever it is full and once
 * more at the end. DrawFormatted only expands its arguments and goes through DrawString.
 */
#include "graphics/BitmapFont.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "sdk/StateManager.h"

namespace {

constexpr int kFormatBufferSize = 512;
constexpr float kTextDepth = 0.9f;
// Moves pixel-edge positions onto the device's pixel centres, so that texels
// land on pixels one to one.
constexpr float kPixelShift = 0.5f;

template <class T>
void Release(T*& object) {
  // Clearing the pointer lets ReleaseAll run more than once, as when the destructor follows an
  // explicit call.
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

CBitmapFont::CBitmapFont(const char* name, DWORD height, DWORD flags, CZt3_StateManager* manager,
                         IDirect3DDevice8* d3dDevice)
    : fontName{}, fontHeight(height), fontFlags(flags), device(d3dDevice), glyphTexture(nullptr),
      vertexBuffer(nullptr), textureWidth(0), textureHeight(0), textScale(1.0f), glyphCoords{},
      stateManager(manager) {
  std::snprintf(fontName, sizeof fontName, "%s", name ? name : "");
  states.Init();
  if (!device) return;
  // A failure here leaves vertexBuffer null, which is enough for DrawString to refuse, even if the
  // texture itself was created.
  if (FAILED(CreateGlyphTexture())) return;
  CreateVertexBufferAndStates();
}

CBitmapFont::~CBitmapFont() { ReleaseAll(); }

void CBitmapFont::ReleaseAll() {
  Release(vertexBuffer);
  Release(glyphTexture);
  device = nullptr;
}

HRESULT CBitmapFont::CreateVertexBufferAndStates() {
  // Room for 300 vertices of 28 bytes, 8400 in all. The dynamic usage is what permits the
  // discarding locks in DrawString; a default-pool buffer must be released before the device is
  // reset.
  const HRESULT created =
      device->CreateVertexBuffer(kTextVertices * sizeof(TextVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                 0, D3DPOOL_DEFAULT, &vertexBuffer);
  if (FAILED(created)) {
    vertexBuffer = nullptr;
    return created;
  }
  states.SetTexture(0, glyphTexture);
  states.zEnable = (fontFlags & kFontDepthTest) ? TRUE : FALSE;
  states.alphaBlendEnable = TRUE;
  states.srcBlend = D3DBLEND_SRCALPHA;
  states.destBlend = D3DBLEND_INVSRCALPHA;
  states.alphaTestEnable = TRUE;
  // Drops uncovered texels but keeps the faintest edge: 4-bit coverage 1 expands to 17 of 255,
  // above 8 when the text colour is opaque.
  states.alphaRef = 8;
  states.alphaFunc = D3DCMP_GREATEREQUAL;
  // Covered texels are white, so modulating gives the vertex colour, with its alpha scaled by the
  // coverage.
  states.SetColorOp(0, D3DTOP_MODULATE);
  states.colorArg1[0] = D3DTA_TEXTURE;
  states.colorArg2[0] = D3DTA_DIFFUSE;
  states.SetAlphaOp(0, D3DTOP_MODULATE);
  states.alphaArg1[0] = D3DTA_TEXTURE;
  states.alphaArg2[0] = D3DTA_DIFFUSE;
  states.minFilter[0] = D3DTEXF_POINT;
  states.magFilter[0] = D3DTEXF_POINT;
  states.mipFilter[0] = D3DTEXF_NONE;
  return S_OK;
}

HRESULT CBitmapFont::DrawBatch(UINT triangles) {
  return device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles);
}

HRESULT CBitmapFont::DrawString(float x, float y, D3DCOLOR color, const char* text, DWORD drawFlags) {
  if (!device || !vertexBuffer || !glyphTexture || !stateManager) return E_FAIL;
  device->SetVertexShader(kTextVertexFvf);
  device->SetPixelShader(0);
  device->SetStreamSource(0, vertexBuffer, sizeof(TextVertex));
  const DWORD filter = (drawFlags & kDrawFiltered) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  // The states persist between calls, so both filters are set each time, before Apply.
  states.minFilter[0] = filter;
  states.magFilter[0] = filter;
  stateManager->Apply(states);

  BYTE* bytes = nullptr;
  HRESULT result = vertexBuffer->Lock(0, 0, &bytes, D3DLOCK_DISCARD);
  if (FAILED(result)) return result;
  auto* vertices = reinterpret_cast<TextVertex*>(bytes);
  UINT triangles = 0;
  const float* space = glyphCoords[0];
  float penX = x, penY = y;
  for (const char* p = text ? text : ""; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\n') {
      penX = x;
      penY += (space[3] - space[1]) * static_cast<float>(textureHeight);
      continue;
    }
    if (c < kFirstGlyph || c >= 127) continue;
    const float* r = glyphCoords[c - kFirstGlyph];
    // Dividing by textScale undoes a reduced sheet: at scale 0.5, a glyph 10 texels wide is drawn
    // 20 pixels wide.
    const float w = (r[2] - r[0]) * static_cast<float>(textureWidth) / textScale;
    const float h = (r[3] - r[1]) * static_cast<float>(textureHeight) / textScale;
    if (c != ' ') {
      const float left = penX - kPixelShift, top = penY - kPixelShift;
      const float right = left + w, bottom = top + h;
      TextVertex* v = vertices + triangles * 3;
      // Both triangles run clockwise on screen, the front side under Direct3D's default culling.
      v[0] = {left, bottom, kTextDepth, 1.0f, color, r[0], r[3]};
      v[1] = {left, top, kTextDepth, 1.0f, color, r[0], r[1]};
      v[2] = {right, bottom, kTextDepth, 1.0f, color, r[2], r[3]};
      v[3] = {right, top, kTextDepth, 1.0f, color, r[2], r[1]};
      v[4] = {right, bottom, kTextDepth, 1.0f, color, r[2], r[3]};
      v[5] = {left, top, kTextDepth, 1.0f, color, r[0], r[1]};
      triangles += 2;
      // After 49 characters the count is 294 and the batch stays open; the 50th makes 300, exactly
      // the buffer's size, and flushes it before another write.
      if (triangles * 3 > kMaxBatchVertices) {
        vertexBuffer->Unlock();
        DrawBatch(triangles);
        triangles = 0;
        // Discarding gives new memory, so the batch just drawn can still be read by the device.
        result = vertexBuffer->Lock(0, 0, &bytes, D3DLOCK_DISCARD);
        if (FAILED(result)) return result;
        vertices = reinterpret_cast<TextVertex*>(bytes);
      }
    }
    penX += w;
  }
  vertexBuffer->Unlock();
  if (triangles > 0) DrawBatch(triangles);
  return S_OK;
}

HRESULT CBitmapFont::DrawFormatted(float x, float y, D3DCOLOR color, DWORD drawFlags,
                                   const char* format, ...) {
  char text[kFormatBufferSize];
  va_list values;
  va_start(values, format);
  if (format == nullptr) {
    va_end(values);
    return E_FAIL;
  }
  const int written = std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  // Only a formatting error is negative; cut text returns its full length and is still drawn.
  if (written < 0) return E_FAIL;
  return DrawString(x, y, color, text, drawFlags);
}
