// Attaching an effect part by name: the renderer constructor that needs the
// part registry.
#include "host/Renderer.h"

#include "parts/PartRegistry.h"
#include "sdk/DemoPart.h"

CRenderer::CRenderer(std::string rendererName, std::string partNameToDraw)
    : partName(std::move(partNameToDraw)), name(std::move(rendererName)) {
  const auto entry = g_partRegistry.find(partName);
  if (entry == g_partRegistry.end() || !entry->second->part) {
    throw std::string("part name: ") + partName + " not found in global list";
  }
  DemoPart* part = entry->second->part;
  parts.push_back(part);
  ++part->useCount;
}
