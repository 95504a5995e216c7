// Shadows in the real first level, as the renderer gathers them from the camera's view: the van,
// and whatever else stands on the ground (houses, trees, bushes, lamp posts, the shop and its garden)
// lies on its own soft blob. The gathering is the renderer's own (under the engine's public headers),
// run without GL on the headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/detail/FrameView.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/detail/ShadowRenderer.h"
#include "road/SceneryFootprint.h"
#include "tests/scene/HeadlessGame.h"

namespace {

using scenetest::HeadlessGame;

struct Standing {
    std::string name;
    engine::GameObject* object;
};

/// What the frame's camera sees of `things`, each with whether a blob shadow lies under it (its
/// centre within the thing's footprint on the ground).
struct Seen {
    int seen = 0;
    std::vector<std::string> names;
    std::vector<std::string> withoutShadow;
};

Seen shadowsUnder(engine::Engine& e, const std::vector<Standing>& things) {
    engine::Camera* camera = engine::Camera::main(e);
    EXPECT_NE(camera, nullptr);
    Seen out;
    if (!camera) return out;
    engine::FrameView view = engine::makeFrameView(*camera, 540.0f / 960.0f, engine::SceneLighting::active(e));
    std::vector<engine::BlobShadow> shadows;
    engine::collectBlobShadows(engine::RenderRegistry::of(e).models, view, shadows);
    for (const Standing& t : things) {
        SceneryFootprint f = footprintOf(*t.object);
        engine::Vec3 middle((f.minX + f.maxX) / 2, 0, (f.minZ + f.maxZ) / 2);
        if (f.empty || !view.sees(middle, 0.5f)) continue;
        ++out.seen;
        out.names.push_back(t.name);
        bool under = false;
        for (const engine::BlobShadow& s : shadows)
            under = under || (s.centre.x >= f.minX && s.centre.x <= f.maxX && s.centre.z >= f.minZ && s.centre.z <= f.maxZ);
        if (!under) out.withoutShadow.push_back(t.name);
    }
    return out;
}

std::vector<Standing> scenery(engine::Engine& e) {
    std::vector<Standing> out;
    for (engine::GameObject* root : e.rootObjects())
        if (root->name() == "EnviroHolder" && !root->isDestroying())
            for (engine::Transform* t : root->transform().children())
                if (!t->gameObject().isDestroying()) out.push_back({t->gameObject().name(), &t->gameObject()});
    return out;
}

std::string list(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

TEST(LevelShadows, TheVanAndEverythingStandingInViewCastTheirShadows) {
    HeadlessGame game("shadows");
    ASSERT_TRUE(game.ok());
    game.useAutopilot();
    game.frames(2);
    ASSERT_NE(game.van(), nullptr);

    std::vector<Standing> atStart = scenery(game.engine());
    atStart.push_back({"Van", &game.van()->gameObject()});
    Seen start = shadowsUnder(game.engine(), atStart);
    EXPECT_GE(start.seen, 10) << "the roadside in view";
    EXPECT_TRUE(start.withoutShadow.empty()) << "without a shadow: " << list(start.withoutShadow);

    // At the level's end, parked in front of the store: its shop, and the garden's trees when in view.
    ASSERT_TRUE(game.runUntil(
        [&] { return game.hub()->storeSpawned && game.van()->transform().position().z > game.road()->newSpawnPos.z + 30; },
        60 * 120));
    engine::GameObject* store = nullptr;
    for (engine::GameObject* o : game.engine().rootObjects())
        if (o->name() == "Store" && !o->isDestroying()) store = o;
    ASSERT_NE(store, nullptr);
    std::vector<Standing> atEnd = scenery(game.engine());
    for (const char* path : {"Shop", "Garden/Round1", "Garden/Pine2", "Garden/Round3", "Garden/Pine4"}) {
        engine::Transform* t = store->transform().find(path);
        ASSERT_NE(t, nullptr) << path;
        atEnd.push_back({path, &t->gameObject()});
    }
    Seen end = shadowsUnder(game.engine(), atEnd);
    EXPECT_NE(std::find(end.names.begin(), end.names.end(), "Shop"), end.names.end()) << "in view: " << list(end.names);
    EXPECT_TRUE(end.withoutShadow.empty()) << "without a shadow: " << list(end.withoutShadow);
}

}  // namespace
