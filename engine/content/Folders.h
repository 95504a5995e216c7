#pragma once
// The folders of the machine the program runs on, as SDL finds them on each platform. Nothing here
// is fixed when the program is built: a build folder's path never reaches the program.
#include <string>

namespace engine {

/// The folder the program file is in, ending in '/'; "" when the platform cannot tell.
std::string programFolder();

/// The per-user folder for the program's saved data (SDL_GetPrefPath), made when missing and ending
/// in '/': `$XDG_DATA_HOME/<application>/` or `~/.local/share/<application>/` on Linux,
/// `%APPDATA%\<application>\` on Windows, the app's own storage on Android. "" when there is none.
std::string userDataFolder(const std::string& application);

}  // namespace engine
