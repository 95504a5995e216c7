#include "engine/content/Folders.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace engine {

namespace {
std::string taken(char* path) {
    std::string s = path ? path : "";
    SDL_free(path);
    return s;
}
}  // namespace

std::string programFolder() { return taken(SDL_GetBasePath()); }

// No organisation: the folder is the application's own, as it was before SDL found it.
std::string userDataFolder(const std::string& application) { return taken(SDL_GetPrefPath("", application.c_str())); }

}  // namespace engine
