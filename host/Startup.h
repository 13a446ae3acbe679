// Start-up and shutdown of the demo: WinMain (declared by the win32 layer)
// builds and publishes every host service in order, runs the show and takes
// everything down again.
#pragma once

// The clean-up sequence: releases and deletes what start-up created, in a
// fixed order, and shows the errors collected on the way.
void Shutdown();

class CFileLoader;

// A tool's file loader in place of the archive's (the preview reading a
// folder), set before WinMain; the show itself leaves it null.
extern CFileLoader* g_fileLoaderOverride;
