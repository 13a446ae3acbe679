// The interfaces of the timeline objects, together.
#pragma once

#include "host/Overlay.h"
#include "host/Renderer.h"
#include "host/Transition.h"
#include "sdk/DemoPart.h"
