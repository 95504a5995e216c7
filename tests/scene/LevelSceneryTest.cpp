// The roadside of the real levels as the player sees it: no house is built into another and no crown
// grows through a roof, from the first frame's fill to the pieces added along the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "road/SceneryFootprint.h"
#include "tests/scene/HeadlessGame.h"

namespace {

using scenetest::HeadlessGame;

struct Piece {
    std::string name;
    engine::Vec3 at;
    SceneryFootprint footprint;
};

std::vector<Piece> standingScenery(engine::Engine& e) {
    std::vector<Piece> out;
    for (engine::GameObject* root : e.rootObjects()) {
        if (root->name() != "EnviroHolder" || root->isDestroying()) continue;
        for (engine::Transform* t : root->transform().children())
            if (!t->gameObject().isDestroying())
                out.push_back({t->gameObject().name(), t->position(), footprintOf(t->gameObject())});
    }
    return out;
}

/// "A at (x, z) and B at (x, z)" for the first two pieces that share ground, or "" when none do.
std::string firstClash(const std::vector<Piece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
            if (pieces[i].footprint.overlaps(pieces[j].footprint, 0))
                return pieces[i].name + " at (" + std::to_string(pieces[i].at.x) + ", " +
                       std::to_string(pieces[i].at.z) + ") and " + pieces[j].name + " at (" +
                       std::to_string(pieces[j].at.x) + ", " + std::to_string(pieces[j].at.z) + ")";
    return "";
}

TEST(LevelScenery, NoTwoPiecesShareGroundAlongAWholeLevel) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        HeadlessGame game("scenery-apart-" + std::to_string(level), level, 5);
        ASSERT_TRUE(game.ok());
        game.useAutopilot();
        size_t seen = 0, samples = 0;
        std::string clash;
        // Every 30 frames until the roadside is complete: the manager keeps 100 ahead of the van and
        // adds nothing past the level's length.
        game.runUntil(
            [&] {
                if (!game.van() || game.engine().time().frameCount() % 30 != 0) return false;
                std::vector<Piece> pieces = standingScenery(game.engine());
                seen = std::max(seen, pieces.size());
                ++samples;
                if (clash.empty()) clash = firstClash(pieces);
                return game.van()->transform().position().z > game.road()->storeSpawnDistance - 90;
            },
            60 * 120);
        EXPECT_GT(samples, 10u);
        EXPECT_GT(seen, 40u) << "the roadside is lined";
        EXPECT_EQ(clash, "") << "two pieces share ground";
    }
}

}  // namespace
