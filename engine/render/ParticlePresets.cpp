/*
 * Builds every particle preset in code and hands them out by enum value. Each make function fills
 * its layers as plain values, copies them into a preset and sets how long and how densely it
 * emits. presetInfo runs all of them on its first call and afterwards returns references into that
 * one static table. The table is indexed by the enum's number, so its order has to follow the
 * enum. The enumNames overloads pair the enum values with their text names.
 */
#include "engine/render/ParticlePresets.h"

#include <algorithm>

namespace engine {

namespace {

// Colour channels come in as 0 to 255 and alpha as a fraction: rgb(255, 128, 32) gives about (1,
// 0.5, 0.125, 1). Nothing is clamped.
Color rgb(int r, int g, int b, float a = 1) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Grinding metal: hot white-yellow streaks thrown back and up, falling fast.
ParticlePresetInfo makeSparks() {
    ParticlePresetInfo p;
    ParticleLayer l;
    l.sprite = ParticleSprite::glow;
    l.lifetime = {0.18f, 0.42f};
    l.speed = {4, 9};
    l.size = {0.1f, 0.17f};
    l.endSize = 0.6f;
    // 0.55 up against 1 back climbs at about 29 degrees, so with a spread of 38 the lowest sparks
    // leave slightly downward.
    l.direction = {0, 0.55f, -1};
    l.spread = 38;
    l.spawnExtent = {0.05f, 0.02f, 0.1f};
    l.gravity = 14;
    l.drag = 0.5f;
    l.inherit = 0.6f;
    l.palette = {rgb(255, 250, 210), rgb(255, 220, 120), rgb(255, 190, 80)};
    l.endTint = {1, 0.45f, 0.15f, 0};
    l.additive = true;
    l.stretch = true;
    p.layers = {l};
    p.duration = 1;
    // At 100 per second and a mean life of 0.3 s, about 30 sparks are alive at once. The burst
    // count stays 0, so the stream is even.
    p.emissionRate = 100;
    return p;
}

// Curb dust: soft sandy puffs that swell, drift up a little and fade.
ParticlePresetInfo makeDust() {
    ParticlePresetInfo p;
    ParticleLayer l;
    l.sprite = ParticleSprite::puff;
    l.lifetime = {0.6f, 1.1f};
    l.speed = {0.6f, 2.0f};
    l.size = {0.45f, 0.8f};
    // A puff born 0.8 across ends about 2.1 across.
    l.endSize = 2.6f;
    l.direction = {0, 0.8f, -1};
    l.spread = 55;
    l.spawnExtent = {0.15f, 0.05f, 0.15f};
    l.gravity = -0.3f;
    l.drag = 2.2f;
    l.inherit = 0.35f;
    l.spin = 90;
    l.palette = {rgb(214, 196, 160, 0.75f), rgb(196, 178, 142, 0.7f), rgb(228, 214, 184, 0.7f)};
    // The colour factors of 1 keep the sandy tone to the end; only alpha runs down to 0.
    l.endTint = {1, 1, 1, 0};
    p.layers = {l};
    p.duration = 1;
    p.emissionRate = 28;
    return p;
}

// A car going up: a white flash, a swelling fireball, dark smoke rising and sparks thrown far.
ParticlePresetInfo makeExplosion() {
    ParticlePresetInfo p;
    ParticleLayer flash;
    flash.share = 0.025f;   // two in a burst of 80
    flash.sprite = ParticleSprite::glow;
    flash.lifetime = {0.12f, 0.18f};
    // Without speed the flash stays where it is born and shows only as a glow growing by half,
    // from 4 to 6 across for the smallest.
    flash.speed = {0, 0};
    flash.size = {4, 4.5f};
    flash.endSize = 1.5f;
    flash.spread = 180;
    flash.palette = {rgb(255, 248, 220)};
    flash.endTint = {1, 0.8f, 0.5f, 0};
    flash.additive = true;

    ParticleLayer fire;
    fire.share = 0.38f;
    fire.sprite = ParticleSprite::puff;
    fire.lifetime = {0.45f, 0.85f};
    fire.speed = {2.5f, 7.5f};
    fire.size = {1.3f, 2.3f};
    fire.endSize = 1.9f;
    fire.spread = 180;
    fire.spawnExtent = {0.6f, 0.4f, 0.6f};
    fire.gravity = -2.0f;
    fire.drag = 3.2f;
    fire.spin = 120;
    fire.palette = {rgb(255, 214, 90), rgb(255, 160, 40), rgb(255, 120, 30)};
    fire.endTint = {0.9f, 0.35f, 0.15f, 0};
    fire.additive = true;

    ParticleLayer smoke;
    smoke.share = 0.3f;
    smoke.sprite = ParticleSprite::puff;
    smoke.lifetime = {1.3f, 2.1f};
    smoke.speed = {1.5f, 4.5f};
    smoke.size = {1.4f, 2.4f};
    smoke.endSize = 2.4f;
    smoke.direction = {0, 1, 0};
    smoke.spread = 70;
    smoke.spawnExtent = {0.7f, 0.4f, 0.7f};
    smoke.gravity = -1.6f;
    smoke.drag = 1.8f;
    smoke.spin = 60;
    smoke.palette = {rgb(70, 66, 64, 0.85f), rgb(92, 86, 82, 0.8f), rgb(52, 50, 50, 0.85f)};
    // Factors above 1 lighten the smoke while it thins out: a channel of 70 ends at 91 as alpha
    // reaches 0.
    smoke.endTint = {1.3f, 1.3f, 1.3f, 0};
    smoke.popIn = 0.15f;
    smoke.fadeIn = 0.3f;   // the fire shows first; the smoke thickens behind it

    ParticleLayer debris;
    debris.share = 0.28f;
    debris.sprite = ParticleSprite::glow;
    debris.lifetime = {0.5f, 1.1f};
    debris.speed = {8, 17};
    debris.size = {0.12f, 0.22f};
    debris.endSize = 0.5f;
    debris.direction = {0, 1, 0};
    debris.spread = 100;
    debris.gravity = 12;
    debris.drag = 0.6f;
    debris.palette = {rgb(255, 236, 170), rgb(255, 200, 90)};
    debris.endTint = {1, 0.4f, 0.1f, 0};
    debris.additive = true;
    debris.stretch = true;

    // Shares are weights and need not add up to 1. These sum to 0.985, so a burst of 80 averages
    // about 2 flashes, 31 fire, 24 smoke and 23 debris. Changing one share shifts the count of the
    // other layers too.
    p.layers = {flash, fire, smoke, debris};
    p.duration = 0.3f;
    // The burst supplies all the particles; the duration only sets the length of the cycle.
    p.emissionRate = 0;
    p.burstCount = 80;
    return p;
}

// Cash for a passenger: green notes and gold coins thrown up, tumbling as they fall.
ParticlePresetInfo makeMoneyBurst() {
    ParticlePresetInfo p;
    ParticleLayer bill;
    bill.share = 0.6f;
    bill.sprite = ParticleSprite::bill;
    bill.lifetime = {1.0f, 1.5f};
    bill.speed = {3.5f, 6.5f};
    bill.size = {0.55f, 0.7f};
    bill.direction = {0, 1, 0};
    bill.spread = 40;
    bill.spawnExtent = {0.2f, 0.1f, 0.2f};
    bill.gravity = 7;
    bill.drag = 1.4f;
    bill.spin = 400;
    bill.palette = {rgb(255, 255, 255)};
    bill.endTint = {1, 1, 1, 0};
    bill.popIn = 0.08f;

    // Copied after the bill is complete, so coins share its throw, gravity, drag and fade. A later
    // change to the bill above this line changes the coins as well.
    ParticleLayer coin = bill;
    coin.share = 0.4f;
    coin.sprite = ParticleSprite::coin;
    coin.size = {0.35f, 0.45f};
    coin.spin = 200;

    p.layers = {bill, coin};
    p.duration = 0.2f;
    p.burstCount = 24;
    return p;
}

// The victory: a fountain of bright paper squares and stars fluttering down.
ParticlePresetInfo makeConfetti() {
    ParticlePresetInfo p;
    ParticleLayer paper;
    paper.share = 0.85f;
    paper.sprite = ParticleSprite::square;
    paper.lifetime = {2.4f, 3.4f};
    paper.speed = {7, 13};
    paper.size = {0.2f, 0.32f};
    paper.direction = {0, 1, 0};
    paper.spread = 28;
    paper.spawnExtent = {1.2f, 0.1f, 0.3f};
    paper.gravity = 6;
    paper.drag = 2.4f;
    paper.spin = 720;
    paper.palette = {rgb(255, 72, 96),  rgb(255, 196, 0),  rgb(64, 200, 96),
                     rgb(48, 156, 255), rgb(186, 92, 255), rgb(255, 128, 32)};
    // Paper keeps a fifth of its birth alpha at the end of its life, so it is still faintly
    // visible when it goes.
    paper.endTint = {1, 1, 1, 0.2f};

    ParticleLayer star = paper;
    star.share = 0.15f;
    star.sprite = ParticleSprite::star;
    star.size = {0.35f, 0.5f};
    star.spin = 240;
    star.palette = {rgb(255, 220, 60), rgb(255, 255, 255)};

    p.layers = {paper, star};
    p.duration = 2;
    p.emissionRate = 45;
    // Together with 45 per second over 2 s this makes about 200 particles a cycle, roughly 170
    // paper and 30 stars.
    p.burstCount = 110;
    return p;
}

// A happy shopper: a few faces that pop in and float up.
ParticlePresetInfo makeEmoji() {
    ParticlePresetInfo p;
    ParticleLayer face;
    // The face comes from the effect, so the layer leaves `sprite` at its default.
    face.useFace = true;
    face.lifetime = {1.2f, 1.6f};
    face.speed = {1.5f, 3.0f};
    face.size = {0.8f, 1.1f};
    face.direction = {0, 1, 0};
    face.spread = 35;
    face.spawnExtent = {0.3f, 0.1f, 0.3f};
    face.gravity = -0.4f;
    face.drag = 1.5f;
    face.spin = 30;
    face.palette = {rgb(255, 255, 255)};
    face.endTint = {1, 1, 1, 0};
    face.popIn = 0.15f;
    p.layers = {face};
    p.duration = 0.2f;
    p.burstCount = 5;
    return p;
}

}  // namespace

// Takes the upper end of each layer's lifetime range: the explosion's 0.18, 0.85, 2.1 and 1.1 give
// 2.1. A preset without layers gives 0.
float ParticlePresetInfo::maxLifetime() const {
    float m = 0;
    for (const ParticleLayer& l : layers) m = std::max(m, l.lifetime.y);
    return m;
}

const ParticlePresetInfo& presetInfo(ParticlePreset preset) {
    static const ParticlePresetInfo table[] = {makeSparks(),      makeDust(),     makeExplosion(),
                                               makeMoneyBurst(), makeConfetti(), makeEmoji()};
    int i = static_cast<int>(preset);
    // A value outside the table, such as -1 or 6, falls back to the sparks. The 6 is the number of
    // table entries and must grow with them.
    return table[i >= 0 && i < 6 ? i : 0];
}

// The unnamed parameter only selects the overload by its type; its value is not read.
const std::vector<std::pair<ParticlePreset, const char*>>& enumNames(ParticlePreset) {
    static const std::vector<std::pair<ParticlePreset, const char*>> names{
        {ParticlePreset::sparks, "sparks"},         {ParticlePreset::dust, "dust"},
        {ParticlePreset::explosion, "explosion"},   {ParticlePreset::moneyBurst, "moneyBurst"},
        {ParticlePreset::confetti, "confetti"},     {ParticlePreset::emoji, "emoji"},
    };
    return names;
}

const std::vector<std::pair<EmojiFace, const char*>>& enumNames(EmojiFace) {
    static const std::vector<std::pair<EmojiFace, const char*>> names{
        {EmojiFace::happy, "happy"}, {EmojiFace::love, "love"}, {EmojiFace::laugh, "laugh"},
        {EmojiFace::yum, "yum"},     {EmojiFace::wow, "wow"},   {EmojiFace::cool, "cool"},
    };
    return names;
}

}  // namespace engine
