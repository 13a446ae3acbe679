// The banner's cloth: a crimson weave with gold borders, a gold lattice of
// diamonds and a medallion, bold enough to show every fold from afar.
#pragma once

#include "effects/common/Stage.h"
#include "effects/common/Textures.h"

namespace effects {

struct BannerColours {
  D3DCOLORVALUE warp, weft, motif;
};

TexelChain BannerFabricTexels(UINT size, const BannerColours& colours);

}  // namespace effects
