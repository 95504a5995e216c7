/*
 * Ties the figure asset's field names to its members, then checks the numbers as a set, reporting
 * each failure under its own field so that one pass can name several.
 */
#include "engine/anim/BodyFigure.h"

#include <cmath>

namespace engine {

void BodyFigure::describe(Fields<BodyFigure>& f) {
    f.field("description", &BodyFigure::description);
    f.field("hipsHeight", &BodyFigure::hipsHeight);
    f.field("hipOffset", &BodyFigure::hipOffset);
    f.field("thigh", &BodyFigure::thigh);
    f.field("shin", &BodyFigure::shin);
    f.field("heelZ", &BodyFigure::heelZ);
    f.field("toeZ", &BodyFigure::toeZ);
}

namespace {
// A figure's measurements stay within this many units of its root: beyond it is no figure.
constexpr float kLargest = 1000;

// The test is written as a negated range so that NaN, which fails both comparisons, is refused
// too; so is a length left at its default of 0.
void checkLength(ReadContext& ctx, const char* field, float v) {
    if (!(v > 0 && v <= kLargest)) ctx.errorAt(field, "must be above 0 and at most 1000 (units)");
}
void checkOffset(ReadContext& ctx, const char* field, float v) {
    if (!(std::abs(v) <= kLargest)) ctx.errorAt(field, "must lie within -1000..1000 (units)");
}
}  // namespace

void BodyFigure::checkContent(ReadContext& ctx) const {
    checkLength(ctx, "hipsHeight", hipsHeight);
    checkOffset(ctx, "hipOffset", hipOffset.x);
    checkOffset(ctx, "hipOffset", hipOffset.y);
    checkLength(ctx, "thigh", thigh);
    checkLength(ctx, "shin", shin);
    checkOffset(ctx, "heelZ", heelZ);
    checkOffset(ctx, "toeZ", toeZ);
    // Equal values pass, giving a sole of no length.
    if (!(heelZ <= toeZ)) ctx.errorAt("toeZ", "the toe must not be behind the heel (toeZ >= heelZ)");
}

}  // namespace engine
