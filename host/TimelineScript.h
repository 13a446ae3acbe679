// The show, as data: which scene file each effect part gets, and the
// overlays, renderers, transitions and text layers of the 201-second timeline.
#pragma once

class CResourceRegistry;

// One "scene" resource per effect part that has a scene file.
void RegisterSceneFiles(CResourceRegistry& registry);

// Hands the overlays, renderers and transitions to the demo manager, in the
// timeline's order. Throws as the demo manager and the constructors do.
void RunTimelineScript();
