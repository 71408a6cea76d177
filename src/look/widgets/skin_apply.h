#pragma once
// Draws every window after a skin: the skin's style sheet becomes the application's, with
// url(skin:picture.png) in it resolved against the skin's own folder. "Off", and a name without
// a skin, give the plain desktop look.
#include <filesystem>
#include <string>

namespace rindle::look {

// True when a skin is drawn now.
bool applySkin(const std::filesystem::path& appDir, const std::string& name);

}  // namespace rindle::look
