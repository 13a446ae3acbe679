// The render-state cache that every drawer goes through, host and part
// libraries alike: it remembers what the device has and sends only what a new
// RenderStateSet changes. Part libraries call Apply on the host's manager, so
// this class and its code are part of the binary contract; each module links
// its own copy of the code.
#pragma once

#include "sdk/RenderStateSet.h"

class CZt3_StateManager {
 public:
  // Sends every managed state once, from a freshly initialised `current`.
  explicit CZt3_StateManager(IDirect3DDevice8* device);
  // Textures in the cache are not released: the set does not own them.
  virtual ~CZt3_StateManager();
  CZt3_StateManager(const CZt3_StateManager&) = delete;
  CZt3_StateManager& operator=(const CZt3_StateManager&) = delete;

  // Makes the device state equal to `set`, sending only what differs from
  // `current`. A group of states (alpha test, stencil, fog) whose enable is
  // off both in `set` and in the set applied last is skipped; stages up to the
  // larger of both sets' maxStage are compared.
  void Apply(const RenderStateSet& set);

  RenderStateSet current;  // what the device has now
  IDirect3DDevice8* device;
  // Whether D3DTSS_COLORARG0 and D3DTSS_ALPHAARG0 are managed. Off: no drawer
  // uses the three-argument operations that read them.
  bool useArg0 = false;
  int stagesToCompare = 0;
  int previousMaxStage;
  DWORD previousFogEnable;
  DWORD previousStencilEnable;
  DWORD previousAlphaTestEnable;
  bool fogGroup = false;
  bool stencilGroup = false;
  bool alphaTestGroup = false;

 private:
  void SendAllStages();
  void ApplyRenderStates(const RenderStateSet& set);
  void ApplyStage(const RenderStateSet& set, int stage);
  void Update(D3DRENDERSTATETYPE state, DWORD& now, DWORD wanted);
  void Update(D3DRENDERSTATETYPE state, float& now, float wanted);
  void Update(int stage, D3DTEXTURESTAGESTATETYPE type, DWORD& now, DWORD wanted);
  void Update(int stage, D3DTEXTURESTAGESTATETYPE type, float& now, float wanted);
};
