// The device's side of the rehearsal switch (include/d3d8/rehearsal.h).
#pragma once

namespace zek::d3d8 {

bool Rehearsing();

}  // namespace zek::d3d8
