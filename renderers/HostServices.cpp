/*
 * Tests the shared block and its four required pointers in one place; one entry point answers an
 * incomplete block with null, the other with an exception.
 */
#include "renderers/HostServices.h"

#include <string>

const GlobalObject* PublishedServicesIfAny() {
  const GlobalObject* block = g_globalObject;
  if (!block || !block->device || !block->loader || !block->deviceManager || !block->stateManager)
    return nullptr;
  return block;
}

const GlobalObject& PublishedServices() {
  const GlobalObject* block = PublishedServicesIfAny();
  if (!block) throw std::string("host services are not published");
  return *block;
}
