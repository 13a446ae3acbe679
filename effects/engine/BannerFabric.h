// The banner's cloth: a crimson weave with gold borders, a gold lattice of
// diamonds and a medallion, bold enough to show every fold from afar.
#pragma once

#include "effects/common/Stage.h"

namespace effects {

struct BannerColours {
  D3DCOLORVALUE warp, weft, motif;
};

ComPtr<IDirect3DTexture8> BannerFabricTexture(IDirect3DDevice8* device, UINT size, const BannerColours& colours);

}  // namespace effects
