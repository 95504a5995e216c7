#include "engine/anim/BodyFigure.h"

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

void BodyFigure::checkContent(ReadContext& ctx) const {
    if (!(hipsHeight > 0)) ctx.errorAt("hipsHeight", "must be above 0 (units)");
    if (!(thigh > 0)) ctx.errorAt("thigh", "must be above 0 (units)");
    if (!(shin > 0)) ctx.errorAt("shin", "must be above 0 (units)");
    if (!(heelZ <= toeZ)) ctx.errorAt("toeZ", "the toe must not be behind the heel (toeZ >= heelZ)");
}

}  // namespace engine
