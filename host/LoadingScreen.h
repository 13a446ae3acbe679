// The still picture that covers the time spent loading the part libraries and
// building the timeline; it stays up until the first timeline frame.
#pragma once

// The picture, in the archive.
constexpr const char* kLoadingPicture = "gfx\\loading.jpg";

// Shows kLoadingPicture over the whole screen and presents it once. Does
// nothing, silently, when the picture cannot be loaded.
void ShowLoadingScreen();
