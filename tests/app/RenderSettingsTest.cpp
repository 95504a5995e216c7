// The player's anti-aliasing setting: the sample counts a device can be given, the default, and a
// bad value refused with one line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/RenderSettings.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace {

TEST(RenderSettings, MsaaSamplesAreOffTwoFourOrEightAndFourWhenUnsetOrWrong) {
    struct Case {
        std::optional<int> stored;
        int used;
        bool logged;
    };
    const Case cases[] = {
        {std::nullopt, 4, false}, {0, 0, false}, {2, 2, false}, {4, 4, false},  {8, 8, false},
        {1, 4, true},             {3, 4, true},  {16, 4, true}, {-2, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "unset");
        engine::Settings settings;  // in memory
        if (c.stored) settings.setInt(app::kMsaaSamplesKey, *c.stored);
        engine::LogCapture capture;
        EXPECT_EQ(app::msaaSamplesFrom(settings), c.used);
        const std::vector<std::string> lines = capture.lines();
        EXPECT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged && !lines.empty()) {
            EXPECT_NE(lines[0].find("MsaaSamples"), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
