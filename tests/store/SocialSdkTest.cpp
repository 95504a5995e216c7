#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SocialSdk.h"

TEST(SocialSdk, RecordsItsInitialisation) {
    auto& sdk = engine::SocialSdk::instance();
    sdk.resetForTests();
    EXPECT_FALSE(sdk.isInitialized());
    EXPECT_EQ(sdk.initializeCount(), 0);

    engine::LogCapture log;
    // The game's start-up asks first, so a second start-up does not initialise again.
    for (int startUp = 0; startUp < 2; ++startUp)
        if (!sdk.isInitialized()) sdk.initialize();
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_EQ(sdk.initializeCount(), 1);
    EXPECT_EQ(log.count("social SDK initialised"), 1u);
    EXPECT_EQ(&engine::SocialSdk::instance(), &sdk);

    sdk.initialize();  // a careless caller is counted
    EXPECT_EQ(sdk.initializeCount(), 2);

    sdk.resetForTests();
    EXPECT_FALSE(sdk.isInitialized());
    EXPECT_EQ(sdk.initializeCount(), 0);
}
