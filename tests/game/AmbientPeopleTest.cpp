// Bystanders pick their animation once, at their first frame, from their settings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "peeps/AmbientPeople.h"
#include "tests/game/PeepWorld.h"

namespace {

using peeptest::PeepWorld;

// One bystander: first the settings given to it, then what its animator must show after one frame.
struct BystanderCase {
    const char* what;
    bool guitar, dancer;
    int danceID;
    bool shooter;
    int shootID;
    bool dancerSet, guitarSet;
    std::vector<std::string> triggers;  // the triggers set, of Dance1..5 and Shoot1..2
};

// The triggers found set are gathered in this order and compared as a list, so a case with several
// would have to name them in the same order.
const char* kTriggers[] = {"Dance1", "Dance2", "Dance3", "Dance4", "Dance5", "Shoot1", "Shoot2"};

TEST(AmbientPeople, PicksItsDanceGuitarOrShootingAtItsFirstFrame) {
    const BystanderCase cases[] = {
        {"a dancer", false, true, 3, false, 1, true, false, {"Dance3"}},
        {"the fifth dance", false, true, 5, false, 1, true, false, {"Dance5"}},
        {"a dancer with a guitar plays it", true, true, 3, false, 1, true, true, {}},
        {"a guitar alone does nothing", true, false, 3, false, 1, false, false, {}},
        {"a dancing shooter only dances", false, true, 1, true, 2, true, false, {"Dance1"}},
        {"a shooter", false, false, 1, true, 2, false, false, {"Shoot2"}},
        {"nobody in particular", false, false, 1, false, 1, false, false, {}},
    };
    for (const BystanderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so no object or trigger carries over from the one before.
        PeepWorld w;
        engine::GameObject& o = w.engine.buildObject("Bystander");
        // Parameters only: no transition uses a trigger, so what was set stays set to be read.
        auto& anim = o.addComponent<engine::Animator>();
        using engine::AnimatorParameterType;
        anim.parameters = {{"Dancer", AnimatorParameterType::Bool}, {"Guitar", AnimatorParameterType::Bool}};
        for (const char* t : kTriggers) anim.parameters.push_back({t, AnimatorParameterType::Trigger});
        auto& b = o.addComponent<AmbientPeople>();
        // Set between buildObject and finishBuild, so the settings are in place before the
        // component's first frame, the one time it reads them.
        b.guitar = c.guitar;
        b.dancer = c.dancer;
        b.danceID = c.danceID;
        b.shooter = c.shooter;
        b.shootID = c.shootID;
        w.engine.finishBuild(o);
        w.frame();

        // The component has to find the animator on its own object by itself; nothing here hands
        // it over.
        EXPECT_EQ(b.anim.get(), &anim);
        EXPECT_EQ(anim.getBool("Dancer"), c.dancerSet);
        EXPECT_EQ(anim.getBool("Guitar"), c.guitarSet);
        std::vector<std::string> set;
        for (const char* t : kTriggers)
            if (anim.isTriggerSet(t)) set.push_back(t);
        // The whole list is compared, so a trigger too many fails as well as a missing one. The
        // dancing shooter must set Dance1 and leave Shoot2 alone.
        EXPECT_EQ(set, c.triggers);
    }
}

}  // namespace
