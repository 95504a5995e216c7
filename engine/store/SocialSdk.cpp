/*
 * Keeps one process-wide record of whether and how often initialisation was asked for; repeat
 * calls still count and log.
 */
#include "engine/store/SocialSdk.h"

#include "engine/core/Log.h"

namespace engine {

SocialSdk& SocialSdk::instance() {
    static SocialSdk sdk;
    return sdk;
}

void SocialSdk::initialize() {
    ++initializeCount_;
    initialized_ = true;
    logInfo("social SDK initialised");
}

void SocialSdk::resetForTests() {
    initialized_ = false;
    initializeCount_ = 0;
}

}  // namespace engine
