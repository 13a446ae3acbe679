// The table of parts that dll/DemoEngine.so creates by name.
#include "effects/common/PartFactory.h"
#include "effects/engine/EnginePart.h"

namespace effects {
namespace {

// In the order the host initialises them, which is the order their
// preparation ahead runs in: on a machine with few cores the part asked for
// next is the one being prepared.
const PartEntry kParts[] = {
    {"e_blob1", &MakeBlob1},
    {"e_land1", &MakeLandscape},
    {"e_greets", &MakeGreetings},
    {"e_creds", &MakeCredits},
    {"e_drev", &MakeTree},
    {"e_blob2", &MakeBlob2},
    {"e_btest", &MakeSwarm},
    {"e_endcloth", &MakeCloth},
};

}  // namespace
}  // namespace effects

ZEK_EXPORT_PARTS(effects::kParts)
