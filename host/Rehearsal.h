// The first frames and the last frame of every section, up to the last
// part's first use, drawn once while loading with the device rehearsing
// (d3d8/rehearsal.h): the rasteriser builds the code for each combination
// of program and state that those frames use, so that the show's frames at
// section changes do not. Nothing is shown and no surface changes; the
// timeline is rewound afterwards.
#pragma once

class CDemoManager;

void RehearseSectionStarts(CDemoManager& demo);
