/*
 * Links AssetRef's on-demand get() to the running engine: the C++ type picks the reader, the
 * engine supplies the library, and the library loads the value or returns the one it has.
 */
#include "engine/content/AssetRef.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/FieldTable.h"
#include "engine/core/Log.h"

namespace engine {

const void* runningAsset(const std::string& name, const std::type_info& type) {
    const AssetLoader* loader = assetLoaderOf(type);
    if (!loader) {
        logError("asset '{}': no field list reads assets of type '{}' (register a component with an AssetRef field "
                 "of that type)",
                 name, typeLabelOf(type));
        return nullptr;
    }
    // With no engine, or one without the library, the call logs and gives nullptr.
    Engine* engine = Engine::currentOrNull();
    ContentLibrary* library = engine ? engine->subsystem<ContentLibrary>() : nullptr;
    if (!library) {
        logError("asset '{}': no content library is running", name);
        return nullptr;
    }
    return library->assetOrLog(name, *loader);
}

}  // namespace engine
