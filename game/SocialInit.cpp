/*
 * Initializes the shared SDK instance at creation, skipping one already initialized.
 */
#include "game/SocialInit.h"

#include "engine/store/SocialSdk.h"

void SocialInit::OnCreate() {
    auto& sdk = engine::SocialSdk::instance();
    if (!sdk.isInitialized()) sdk.initialize();
}
