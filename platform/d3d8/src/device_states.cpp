// Recording the Direct3D state: transforms, viewport, material, lights,
// render and texture-stage states, textures, streams and indices. Nothing
// here talks to OpenGL; the backend reads the record at draw time.
#include <algorithm>

#include "buffers.h"
#include "device.h"
#include "matrix.h"
#include "refusal.h"
#include "texture.h"

namespace zek::d3d8 {
namespace {

// True for the states whose change has to raise versions.pixel. D3DRS_AMBIENT is not among them
// because it belongs to the lighting group, which SetRenderState handles on its own.
bool IsPixelUniformState(D3DRENDERSTATETYPE state) {
  switch (state) {
    case D3DRS_TEXTUREFACTOR: case D3DRS_FOGCOLOR: case D3DRS_FOGSTART: case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY: case D3DRS_ALPHAREF: case D3DRS_POINTSIZE:
      return true;
    default:
      return false;
  }
}

}  // namespace

HRESULT DeviceImpl::SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX* matrix) {
  ZEK_REFUSE_IF(!matrix);
  const DWORD index = static_cast<DWORD>(which);
  // Direct3D numbers the world matrices from 256 up, so 256 is the first and 257 and beyond fall
  // through to the refusal.
  if (index == kWorldTransform) {
    state_.world = *matrix;
  } else if (which == D3DTS_VIEW) {
    state_.view = *matrix;
  } else if (which == D3DTS_PROJECTION) {
    state_.projection = *matrix;
  } else if (index >= D3DTS_TEXTURE0 && index <= D3DTS_TEXTURE7) {
    // The texture transforms are consecutive codes starting at 16, so code 18, D3DTS_TEXTURE2,
    // lands in entry 2.
    state_.textureTransforms[index - D3DTS_TEXTURE0] = *matrix;
  } else {
    ZEK_REFUSE("world matrices beyond the first need vertex blending");
  }
  // Reached only once a matrix has been stored; a refused code leaves the counter alone. An
  // identical matrix still counts as a change, as nothing is compared.
  ++state_.versions.transforms;
  return D3D_OK;
}

HRESULT DeviceImpl::GetTransform(D3DTRANSFORMSTATETYPE which, D3DMATRIX* matrix) {
  ZEK_REFUSE_IF(!matrix);
  const DWORD index = static_cast<DWORD>(which);
  if (index == kWorldTransform) {
    *matrix = state_.world;
  } else if (which == D3DTS_VIEW) {
    *matrix = state_.view;
  } else if (which == D3DTS_PROJECTION) {
    *matrix = state_.projection;
  } else if (index >= D3DTS_TEXTURE0 && index <= D3DTS_TEXTURE7) {
    *matrix = state_.textureTransforms[index - D3DTS_TEXTURE0];
  } else {
    ZEK_REFUSE("world matrices beyond the first need vertex blending");
  }
  return D3D_OK;
}

HRESULT DeviceImpl::MultiplyTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX* matrix) {
  ZEK_REFUSE_IF(!matrix);
  D3DMATRIX current;
  // Reading through GetTransform means an unsupported code is refused before anything changes, and
  // storing through SetTransform raises the version counter. With a translation recorded and a
  // scale passed in, vertices are scaled first and then moved.
  const HRESULT hr = GetTransform(which, &current);
  if (FAILED(hr)) return hr;
  const D3DMATRIX product = Multiply(*matrix, current);  // the new matrix applies first
  return SetTransform(which, &product);
}

HRESULT DeviceImpl::SetViewport(const D3DVIEWPORT8* v) {
  ZEK_REFUSE_IF(!v);
  // The limits come from the target bound at the moment of the call, so a render target must be
  // bound before a viewport can be set.
  const D3DSURFACE_DESC& target = bound_.renderTarget->desc();
  // The far edges may touch the target's edge. On a target 640 wide, X 600 with Width 40 passes
  // and Width 41 is refused. An empty viewport is refused too.
  ZEK_REFUSE_IF(v->Width == 0 || v->Height == 0 || v->X + v->Width > target.Width || v->Y + v->Height > target.Height,
                "the viewport must lie within the target");
  // Equal MinZ and MaxZ are allowed, which puts everything drawn at a single depth.
  ZEK_REFUSE_IF(v->MinZ < 0.0f || v->MaxZ > 1.0f || v->MinZ > v->MaxZ);
  // No version counter moves here, because the OpenGL backend applies the recorded viewport on
  // each draw and clear.
  state_.viewport = *v;
  return D3D_OK;
}

HRESULT DeviceImpl::GetViewport(D3DVIEWPORT8* viewport) {
  ZEK_REFUSE_IF(!viewport);
  *viewport = state_.viewport;
  return D3D_OK;
}

HRESULT DeviceImpl::SetMaterial(const D3DMATERIAL8* material) {
  ZEK_REFUSE_IF(!material);
  state_.material = *material;
  ++state_.versions.lighting;
  return D3D_OK;
}

HRESULT DeviceImpl::GetMaterial(D3DMATERIAL8* material) {
  ZEK_REFUSE_IF(!material);
  *material = state_.material;
  return D3D_OK;
}

HRESULT DeviceImpl::SetLight(DWORD index, const D3DLIGHT8* light) {
  ZEK_REFUSE_IF(!light || index >= kMaxLights);
  // The light types run from 1 to 3, so a zeroed D3DLIGHT8 is refused by its type.
  ZEK_REFUSE_IF(light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL || light->Range < 0.0f);
  // The slot's enabled flag stays as it was, so a light can be replaced while it is on.
  state_.lights[index].light = *light;
  ++state_.versions.lighting;
  return D3D_OK;
}

HRESULT DeviceImpl::GetLight(DWORD index, D3DLIGHT8* light) {
  ZEK_REFUSE_IF(!light || index >= kMaxLights);
  *light = state_.lights[index].light;
  return D3D_OK;
}

HRESULT DeviceImpl::LightEnable(DWORD index, BOOL enable) {
  ZEK_REFUSE_IF(index >= kMaxLights);
  // Any nonzero BOOL is folded to true, and GetLightEnable later answers exactly TRUE. No earlier
  // SetLight is demanded; the slot then holds its initial light.
  state_.lights[index].enabled = enable != FALSE;
  ++state_.versions.lighting;
  return D3D_OK;
}

HRESULT DeviceImpl::GetLightEnable(DWORD index, BOOL* enable) {
  ZEK_REFUSE_IF(!enable || index >= kMaxLights);
  *enable = state_.lights[index].enabled ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT DeviceImpl::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  ZEK_REFUSE_IF(static_cast<DWORD>(state) >= ZEK_D3DRS_COUNT);
  DWORD& slot = state_.renderStates[state];
  // Setting a state to the value it already has leaves the counters still, so redundant calls
  // cause no uniform upload.
  if (slot == value) return D3D_OK;
  slot = value;
  if (IsPixelUniformState(state)) ++state_.versions.pixel;
  if (state == D3DRS_AMBIENT) ++state_.versions.lighting;
  return D3D_OK;
}

HRESULT DeviceImpl::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  ZEK_REFUSE_IF(!value || static_cast<DWORD>(state) >= ZEK_D3DRS_COUNT);
  *value = state_.renderStates[state];
  return D3D_OK;
}

HRESULT DeviceImpl::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
  ZEK_REFUSE_IF(!texture || stage >= kMaxTextureStages);
  *texture = bound_.textures[stage];
  // As COM getters do, this hands the caller a reference of its own to release. An empty stage
  // gives null and D3D_OK.
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

HRESULT DeviceImpl::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  ZEK_REFUSE_IF(stage >= kMaxTextureStages);
  // Cube and volume textures are refused here, which is what makes the downcast below valid. A
  // null texture skips the check and empties the stage.
  ZEK_REFUSE_IF(texture && texture->GetType() != D3DRTYPE_TEXTURE);
  Rebind(bound_.textures[stage], static_cast<TextureImpl*>(static_cast<IDirect3DTexture8*>(texture)));
  return D3D_OK;
}

HRESULT DeviceImpl::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  ZEK_REFUSE_IF(!value || stage >= kMaxTextureStages || static_cast<DWORD>(type) >= ZEK_D3DTSS_COUNT);
  *value = state_.stageStates[stage][type];
  return D3D_OK;
}

HRESULT DeviceImpl::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  ZEK_REFUSE_IF(stage >= kMaxTextureStages || static_cast<DWORD>(type) >= ZEK_D3DTSS_COUNT);
  // Stored without touching a counter; for the sampler settings, GlBackend::BindTextures compares
  // values against its own copy instead.
  state_.stageStates[stage][type] = value;
  return D3D_OK;
}

HRESULT DeviceImpl::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  // Stride 0 is accepted only with a null buffer, the usual way to unbind a stream.
  ZEK_REFUSE_IF(stream >= kMaxStreams || (buffer && stride == 0));
  Rebind(bound_.streams[stream], static_cast<VertexBufferImpl*>(buffer));
  state_.streamStrides[stream] = stride;
  return D3D_OK;
}

HRESULT DeviceImpl::GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) {
  ZEK_REFUSE_IF(!buffer || !stride || stream >= kMaxStreams);
  *buffer = bound_.streams[stream];
  if (*buffer) (*buffer)->AddRef();
  *stride = state_.streamStrides[stream];
  return D3D_OK;
}

HRESULT DeviceImpl::SetIndices(IDirect3DIndexBuffer8* indices, UINT baseVertex) {
  Rebind(bound_.indices, static_cast<IndexBufferImpl*>(indices));
  // In Direct3D 8 the base vertex comes with the index buffer and not with the draw call, so it
  // has to be remembered here until an indexed draw.
  state_.baseVertexIndex = baseVertex;
  return D3D_OK;
}

HRESULT DeviceImpl::GetIndices(IDirect3DIndexBuffer8** indices, UINT* baseVertex) {
  ZEK_REFUSE_IF(!indices || !baseVertex);
  *indices = bound_.indices;
  if (*indices) (*indices)->AddRef();
  *baseVertex = state_.baseVertexIndex;
  return D3D_OK;
}

}  // namespace zek::d3d8
