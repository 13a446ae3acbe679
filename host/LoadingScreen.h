// The still picture that covers the time spent loading the part libraries and
// building the timeline; it stays up until the first timeline frame.
#pragma once

// Shows "gfx\loading.jpg" over the whole screen and presents it once. Does
// nothing, silently, when the picture cannot be loaded.
void ShowLoadingScreen();
