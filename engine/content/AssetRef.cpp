#include "engine/content/AssetRef.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"

namespace engine {

const void* runningAsset(const std::string& name, const AssetLoader& loader) {
    Engine* engine = Engine::currentOrNull();
    ContentLibrary* library = engine ? engine->subsystem<ContentLibrary>() : nullptr;
    if (!library) {
        logError("asset '{}': no content library is running", name);
        return nullptr;
    }
    return library->assetOrLog(name, loader);
}

}  // namespace engine
