// Money popups, emoji bursts, the rising label that removes its popup and the endless pulse.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "hud/Pulsate.h"
#include "peeps/EmojiLink.h"
#include "peeps/PopUpManager.h"

namespace {

using engine::Vec3;
using vehicletest::VehicleWorld;

// Objects already marked for destruction are left out, so a popup counts as gone as soon as its
// removal has been requested.
std::vector<engine::GameObject*> roots(engine::Engine& engine, const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : engine.rootObjects())
        if (root->name() == name && !root->isDestroying()) out.push_back(root);
    return out;
}

// Keeps its own list of the effects it builds, so a test can see which ones play without going
// through the manager or the link. The pointers are borrowed from objects in the engine and must
// not be used after those are destroyed.
class PopUpWorld : public VehicleWorld {
public:
    PopUpWorld() {
        engine::GameObject& obj = engine.buildObject("PopUps");
        popups = &obj.addComponent<PopUpManager>();
        popups->moneyPopup = engine::TemplateRef("MoneyPopup");
        engine.finishBuild(obj);
    }

    /// Three emoji effects under one parent at `centre`, handed over by an EmojiLink.
    void addEmoji(const Vec3& centre) {
        engine::GameObject& parent = engine.buildObject("Emoji");
        parent.transform().setPosition(centre);
        EmojiLink& link = parent.addComponent<EmojiLink>();
        for (int i = 0; i < 3; ++i) {
            // The effects are built as children of the parent, and the link's list is filled
            // before the single finishBuild on the parent, so the link is complete when it goes
            // live.
            engine::GameObject& e = engine.buildObject("Effect" + std::to_string(i), &parent.transform());
            effects.push_back(&e.addComponent<engine::ParticleEffect>());
            // Nothing may play by itself, or playing() would count effects that no Emoji() call
            // started.
            effects.back()->playOnAwake = false;
            link.emoji.emplace_back(effects.back());
        }
        engine.finishBuild(parent);
    }

    int playing() const {
        int n = 0;
        for (const engine::ParticleEffect* e : effects) n += e->isPlaying() ? 1 : 0;
        return n;
    }

    PopUpManager* popups = nullptr;
    std::vector<engine::ParticleEffect*> effects;
};

TEST(PopUps, MoneyPopupSixAboveUnrotatedUnparentedAndGoneAfterFourTenths) {
    PopUpWorld w;
    w.steps(1);
    w.popups->CollectPeep(Vec3(2, 1, 30));
    auto made = roots(w.engine, "MoneyPopup");
    ASSERT_EQ(made.size(), 1u);
    engine::Transform& t = made[0]->transform();
    EXPECT_EQ(t.position(), Vec3(2, 7, 30));
    EXPECT_EQ(t.rotation(), engine::identityRotation());
    EXPECT_EQ(t.parent(), nullptr);
    // This reference dies with the popup, so the last check searches by name again instead of
    // using it.
    engine::Transform& label = *t.child(0);
    w.steps(10);  // 0.2 s: risen, not faded yet
    EXPECT_GT(label.position().y, 7.5f);
    EXPECT_NEAR(label.gameObject().getComponent<engine::CanvasGroup>()->alpha, 1, 1e-6f);
    w.steps(5);  // 0.3 s: fading
    EXPECT_LT(label.gameObject().getComponent<engine::CanvasGroup>()->alpha, 0.99f);
    // 10 + 5 + 7 = 22 steps of 0.02 s make 0.44 s.
    w.steps(7);  // past 0.4 s
    EXPECT_TRUE(roots(w.engine, "MoneyPopup").empty()) << "the label removes its popup";
}

TEST(PopUps, EmojiBurstsAtMostOncePerTickAndNoneAtFirst) {
    PopUpWorld w;
    w.addEmoji(Vec3(0, 4, 100));
    w.steps(1);  // first frames: the clock starts, the link hands over its effects
    ASSERT_EQ(w.popups->emoji.size(), 3u);
    w.popups->Emoji();
    EXPECT_EQ(w.playing(), 0) << "none in the first quarter second";
    // 13 steps of 0.02 s are 0.26 s, just over one period of the clock.
    w.steps(13);  // past 0.25 s
    for (int i = 0; i < 4; ++i) w.popups->Emoji();  // four peeps in one tick: one burst
    EXPECT_EQ(w.playing(), 1);
    for (const engine::ParticleEffect* e : w.effects) {
        // Only the effect that was played is held to the bounds around the centre (0, 4, 100): up
        // to 3 sideways, 1.5 along z, and the height unchanged.
        if (!e->isPlaying()) continue;
        const Vec3 p = e->transform().position();
        EXPECT_LE(std::abs(p.x), 3.0f);
        EXPECT_EQ(p.y, 4.0f);
        EXPECT_LE(std::abs(p.z - 100), 1.5f);
    }
    EXPECT_FALSE(w.popups->emojiAvailable);
    w.steps(13);
    EXPECT_TRUE(w.popups->emojiAvailable) << "the next tick allows another";
}

TEST(PopUps, PulseLeavesNoTweenBehind) {
    PopUpWorld w;
    engine::GameObject& obj = w.engine.buildObject("Pulse");
    obj.transform().setLocalScale(Vec3(2, 2, 2));
    obj.addComponent<Pulsate>();
    w.engine.finishBuild(obj);
    // Taken before the first step, so the pulse's own tween shows up as one more.
    const size_t before = w.engine.tweens().count();
    w.steps(13);  // 0.26 s into the first half pulse
    EXPECT_GT(obj.transform().localScale().x, 2.2f);
    EXPECT_EQ(w.engine.tweens().count(), before + 1);
    // The count must still be one above the start after many half pulses: repeating may not pile
    // up tweens.
    w.steps(100);  // two seconds: still pulsing, never more than 3 (2 × 1.5)
    EXPECT_LE(obj.transform().localScale().x, 3.0f + 1e-4f);
    EXPECT_EQ(w.engine.tweens().count(), before + 1);
    w.engine.destroy(obj);
    // The count is read one step after the destroy, and by then the pulse's tween must have gone
    // with its object.
    w.steps(1);
    EXPECT_EQ(w.engine.tweens().count(), before);
}

}  // namespace
