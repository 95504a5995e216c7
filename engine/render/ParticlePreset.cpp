/*
 * Binds particle presets and their layers to content field names and checks a preset's values.
 * describe() ties names to members, checkContent() reports bad values to the ReadContext under the
 * path of the field concerned, and maxLifetime() gives the figure ParticleEffect uses to tell when
 * a one-shot is over. The checks matter because ParticleEffect computes with these numbers
 * directly.
 */
#include "engine/render/ParticlePreset.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {

// The unnamed parameter only selects the overload for this enum; the table is built on the first
// call and shared afterwards.
const std::vector<std::pair<ParticleSprite, const char*>>& enumNames(ParticleSprite) {
    static const std::vector<std::pair<ParticleSprite, const char*>> names{
        {ParticleSprite::glow, "glow"},           {ParticleSprite::puff, "puff"},
        {ParticleSprite::square, "square"},       {ParticleSprite::bill, "bill"},
        {ParticleSprite::coin, "coin"},           {ParticleSprite::star, "star"},
        {ParticleSprite::heart, "heart"},         {ParticleSprite::ring, "ring"},
        {ParticleSprite::faceHappy, "faceHappy"}, {ParticleSprite::faceLove, "faceLove"},
        {ParticleSprite::faceLaugh, "faceLaugh"}, {ParticleSprite::faceYum, "faceYum"},
        {ParticleSprite::faceWow, "faceWow"},     {ParticleSprite::faceCool, "faceCool"},
    };
    return names;
}

// The strings are the keys a content file spells, so renaming one changes the file format even
// when the member stays the same.
void ParticleLayer::describe(Fields<ParticleLayer>& f) {
    f.field("name", &ParticleLayer::name);
    f.field("share", &ParticleLayer::share);
    f.field("sprite", &ParticleLayer::sprite);
    f.field("lifetime", &ParticleLayer::lifetime);
    f.field("speed", &ParticleLayer::speed);
    f.field("size", &ParticleLayer::size);
    f.field("endSize", &ParticleLayer::endSize);
    f.field("direction", &ParticleLayer::direction);
    f.field("spread", &ParticleLayer::spread);
    f.field("spawnExtent", &ParticleLayer::spawnExtent);
    f.field("gravity", &ParticleLayer::gravity);
    f.field("drag", &ParticleLayer::drag);
    f.field("inherit", &ParticleLayer::inherit);
    f.field("spin", &ParticleLayer::spin);
    f.field("palette", &ParticleLayer::palette);
    f.field("endTint", &ParticleLayer::endTint);
    f.field("additive", &ParticleLayer::additive);
    f.field("stretch", &ParticleLayer::stretch);
    f.field("popIn", &ParticleLayer::popIn);
    f.field("fadeIn", &ParticleLayer::fadeIn);
}

void ParticlePreset::describe(Fields<ParticlePreset>& f) {
    f.field("description", &ParticlePreset::description);
    f.field("duration", &ParticlePreset::duration);
    f.field("emissionRate", &ParticlePreset::emissionRate);
    f.field("burstCount", &ParticlePreset::burstCount);
    f.field("layers", &ParticlePreset::layers);
}

float ParticlePreset::maxLifetime() const {
    float m = 0;
    // Reads only the upper end of each range, which is the maximum because checkContent() reports
    // ranges the wrong way round; without layers the result is 0.
    for (const ParticleLayer& l : layers) m = std::max(m, l.lifetime.y);
    return m;
}

namespace {
// No number of a preset is larger than this: beyond it particles leave any scene in a frame.
constexpr float kLargest = 1e6f;

// A [min, max] range of values that cannot be negative.
void checkRange(ReadContext& ctx, const std::string& field, const Vec2& range, const char* unit) {
    // Written as !(x >= 0) rather than x < 0 so that NaN, which fails every ordered comparison, is
    // reported too. Equal ends pass: [2, 2] is a fixed value.
    if (!(range.x >= 0) || !(range.y >= 0))
        ctx.errorAt(field, std::string("must not be negative (") + unit + ")");
    else if (range.x > range.y)
        ctx.errorAt(field, "the minimum is above the maximum");
}

void checkSize(ReadContext& ctx, const std::string& field, std::initializer_list<float> values) {
    // Returns at the first bad value, so this check reports a field once even if several
    // components are out of bounds; NaN and infinity fail the test as well.
    for (float v : values)
        if (!(std::abs(v) <= kLargest)) return ctx.errorAt(field, "must lie within -1e6..1e6");
}
}  // namespace

void ParticlePreset::checkContent(ReadContext& ctx) const {
    if (layers.empty()) ctx.errorAt("layers", "a preset needs at least one layer");
    if (!(duration >= 0)) ctx.errorAt("duration", "must not be negative (seconds)");
    if (!(emissionRate >= 0)) ctx.errorAt("emissionRate", "must not be negative (particles per second)");
    if (burstCount < 0) ctx.errorAt("burstCount", "must not be negative");
    // The limit is checked apart from the sign, so a duration of -2e6 fails both tests.
    checkSize(ctx, "duration", {duration});
    checkSize(ctx, "emissionRate", {emissionRate});
    for (size_t i = 0; i < layers.size(); ++i) {
        const ParticleLayer& l = layers[i];
        // Builds the prefix of the error path, so a bad spread in the third layer is reported at
        // layers[2].spread.
        const std::string at = "layers[" + std::to_string(i) + "].";
        // Zero is refused here, unlike in the checks below, because ParticleEffect::emit() divides
        // by the sum of the shares.
        if (!(l.share > 0)) ctx.errorAt(at + "share", "must be above 0");
        checkRange(ctx, at + "lifetime", l.lifetime, "seconds");
        checkRange(ctx, at + "speed", l.speed, "units per second");
        checkRange(ctx, at + "size", l.size, "units");
        if (!(l.endSize >= 0)) ctx.errorAt(at + "endSize", "must not be negative");
        if (!(l.spread >= 0 && l.spread <= 180)) ctx.errorAt(at + "spread", "must be 0..180 degrees");
        if (!(l.drag >= 0)) ctx.errorAt(at + "drag", "must not be negative (1/s)");
        if (!(l.popIn >= 0)) ctx.errorAt(at + "popIn", "must not be negative (seconds)");
        if (!(l.fadeIn >= 0)) ctx.errorAt(at + "fadeIn", "must not be negative (seconds)");
        checkSize(ctx, at + "share", {l.share});
        checkSize(ctx, at + "lifetime", {l.lifetime.x, l.lifetime.y});
        checkSize(ctx, at + "speed", {l.speed.x, l.speed.y});
        checkSize(ctx, at + "size", {l.size.x, l.size.y});
        checkSize(ctx, at + "endSize", {l.endSize});
        checkSize(ctx, at + "direction", {l.direction.x, l.direction.y, l.direction.z});
        checkSize(ctx, at + "spawnExtent", {l.spawnExtent.x, l.spawnExtent.y, l.spawnExtent.z});
        checkSize(ctx, at + "gravity", {l.gravity});
        checkSize(ctx, at + "drag", {l.drag});
        checkSize(ctx, at + "inherit", {l.inherit});
        checkSize(ctx, at + "spin", {l.spin});
        checkSize(ctx, at + "popIn", {l.popIn});
        checkSize(ctx, at + "fadeIn", {l.fadeIn});
    }
}

}  // namespace engine
