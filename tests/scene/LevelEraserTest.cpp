// The eraser behind the van in the real first level, at frame lengths from a smooth 60 per second to
// the longest frame the engine counts (a hiccup, a debugger): whatever the van has left behind the
// eraser is gone, scenery as thin as a tree trunk and road segments alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "tests/scene/HeadlessGame.h"
#include "traffic/TrafficManager.h"

namespace {

using scenetest::HeadlessGame;

/// The z of the eraser volume's back face (world units): a collider lying wholly behind it has been
/// passed by the eraser.
float eraserBack(engine::Engine& e) {
    engine::GameObject* eraser = e.find("RoadEraser");
    if (!eraser) return -1e9f;
    const auto* box = eraser->getComponent<engine::BoxCollider>();
    if (!box) return -1e9f;
    return eraser->transform().position().z + box->center().z - box->size().z / 2;
}

/// The front (largest z) of every box collider on `o` and below it; -inf without colliders.
float colliderFront(engine::GameObject& o) {
    std::vector<engine::BoxCollider*> boxes;
    o.getComponentsInChildren<engine::BoxCollider>(boxes);
    float front = -1e30f;
    for (const engine::BoxCollider* b : boxes)
        front = std::max(front, b->transform().position().z + b->center().z + b->size().z / 2);
    return front;
}

struct Left {
    int scenery = 0;   // pieces of scenery wholly behind the eraser
    int segments = 0;  // road segments in use wholly behind it
    std::string first;
};

Left leftBehind(HeadlessGame& game) {
    Left out;
    const float back = eraserBack(game.engine());
    for (engine::GameObject* root : game.engine().rootObjects()) {
        if (root->name() != "EnviroHolder" || root->isDestroying()) continue;
        for (engine::Transform* t : root->transform().children()) {
            engine::GameObject& piece = t->gameObject();
            if (piece.isDestroying() || colliderFront(piece) >= back) continue;
            if (out.scenery++ == 0)
                out.first = piece.name() + " at z " + std::to_string(piece.transform().position().z);
        }
    }
    if (RoadGeneratorDynamic* road = game.road())
        for (engine::Transform* t : road->transform().children()) {
            engine::GameObject& segment = t->gameObject();
            if (segment.activeSelf() && colliderFront(segment) < back) ++out.segments;
        }
    return out;
}

TEST(LevelEraser, NothingTheVanLeavesBehindOutlivesTheEraserWhateverTheFrameTime) {
    struct Case {
        const char* what;
        float frameSeconds;
    };
    const Case cases[] = {
        {"60 frames per second", 1.0f / 60.0f},
        {"8 frames per second", 0.125f},
        {"5 frames per second", 0.2f},
        {"the longest frame the engine counts", 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame game(std::string("eraser-") + std::to_string(static_cast<int>(1 / c.frameSeconds)));
        ASSERT_TRUE(game.ok());
        game.useAutopilot();
        game.setFrameSeconds(c.frameSeconds);
        // Far enough that the eraser has passed a few hundred units of roadside, before the store
        // is placed (from then on it removes nothing).
        int worst = 0;
        Left at;
        bool reached = game.runUntil(
            [&] {
                PlayerController* van = game.van();
                if (!van) return false;  // the start scene's frame
                // What the eraser meets is the roadside: the level's traffic, which a bot cannot dodge
                // at 5 frames a second, goes before its first frame so the van is never stopped by it.
                if (TrafficManager* traffic = game.hub()->trafficManager.get(); traffic && !traffic->hasStarted())
                    game.engine().destroy(traffic->gameObject());
                if (game.hub()->storeSpawned) return true;
                Left now = leftBehind(game);
                if (now.scenery + now.segments > worst) worst = now.scenery + now.segments, at = now;
                return van->transform().position().z >= 400;
            },
            60 * 60);
        ASSERT_TRUE(reached);
        ASSERT_NE(game.van(), nullptr);
        ASSERT_GE(game.van()->transform().position().z, 400) << "the van stopped short";
        EXPECT_FALSE(game.hub()->storeSpawned);
        EXPECT_EQ(worst, 0) << at.scenery << " pieces of scenery (the first: " << at.first << ") and " << at.segments
                            << " segments lay behind the eraser";
        // What lives is the stretch around the van, as at 60 frames per second.
        EXPECT_LE(game.figures()["sceneryAlive"].get<int>(), 150);
    }
}

}  // namespace
