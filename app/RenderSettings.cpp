/*
 * Turns the stored anti-aliasing setting into a sample count, with the default for a missing or
 * unsupported value.
 */
#include "app/RenderSettings.h"

#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace app {

int msaaSamplesFrom(const engine::Settings& settings) {
    // Tested first, so that a player who never chose gets no warning.
    if (!settings.hasKey(kMsaaSamplesKey)) return kDefaultMsaaSamples;
    const int samples = settings.getInt(kMsaaSamplesKey);
    switch (samples) {
        case 0: case 2: case 4: case 8: return samples;
        default:
            engine::logWarn("setting \"{}\" is {}: 0, 2, 4 or 8 samples; using {}", kMsaaSamplesKey, samples,
                            kDefaultMsaaSamples);
            return kDefaultMsaaSamples;
    }
}

}  // namespace app
