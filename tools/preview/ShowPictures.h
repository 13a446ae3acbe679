// The show's pictures on the device, reloaded in place: the picture
// renderers', the overlays' and the text layers' textures are refilled with
// a picture file's new version, so that nothing that holds them changes.
#pragma once

#include <string>

class CFileLoader;

namespace preview {

// Refills every texture that shows `file` as `previous` serves it with the
// picture `current` serves; false with `problem` set when the new version
// cannot take its place (unreadable, or another size or format). No texture
// showing the file is not a problem.
bool ReloadPicture(const std::string& file, CFileLoader& previous, CFileLoader& current, std::string& problem);

}  // namespace preview
