#include "renderers/HostServices.h"

#include <string>

const GlobalObject& PublishedServices() {
  const GlobalObject* block = g_globalObject;
  if (!block || !block->device || !block->loader || !block->deviceManager || !block->stateManager)
    throw std::string("host services are not published");
  return *block;
}
