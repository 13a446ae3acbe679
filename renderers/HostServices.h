// The host's services as start-up published them in the shared host block,
// for the timeline objects that draw.
#pragma once

#include "parts/SharedHostBlock.h"

// The block with its device, file loader, device manager and render-state
// manager all set. Throws the text exception "host services are not
// published" otherwise: timeline objects are built only after start-up has
// published them, so this is a fault of the caller, not of the data.
const GlobalObject& PublishedServices();

// The same for per-frame operations, which never throw: null when incomplete.
const GlobalObject* PublishedServicesIfAny();
