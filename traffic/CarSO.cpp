/*
 * Lists a car variant's content fields by name and checks the loaded values. A broken rule is
 * reported under its field's name and checking goes on, so one pass can report several mistakes in
 * the same asset.
 */
#include "traffic/CarSO.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/content/FieldTable.h"

namespace {
std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

void CarSO::describe(engine::Fields<CarSO>& f) {
    f.field("prefab", &CarSO::prefab)
        .field("dual", &CarSO::dual)
        .field("destroyable", &CarSO::destroyable)
        .field("special", &CarSO::special)
        .field("chance", &CarSO::chance)
        .field("minSpeed", &CarSO::minSpeed)
        .field("maxSpeed", &CarSO::maxSpeed);
}

void CarSO::checkContent(engine::ReadContext& ctx) const {
    if (prefab.size() < modelsNeeded()) {
        ctx.errorAt("prefab", dual ? "a dual variant needs two models (left, then right); it has " +
                                         std::to_string(prefab.size())
                                   : std::string("a single variant needs at least one model"));
    }
    for (size_t i = 0; i < prefab.size(); ++i)
        if (prefab[i].empty()) ctx.errorAt("prefab[" + std::to_string(i) + "]", "no template named");
    // Written as a negation so that NaN, which fails both comparisons, is reported too; 0 and 100
    // themselves pass.
    if (!(chance >= 0 && chance <= 100)) ctx.errorAt("chance", "must lie in 0..100, not " + number(chance));
    if (!std::isfinite(minSpeed)) ctx.errorAt("minSpeed", "must be a finite speed");
    if (!std::isfinite(maxSpeed)) ctx.errorAt("maxSpeed", "must be a finite speed");
    // Equal speeds pass. With a NaN on either side this test is false, so only the finite checks
    // above report it.
    if (minSpeed > maxSpeed)
        ctx.errorAt("minSpeed", "is above maxSpeed (" + number(minSpeed) + " > " + number(maxSpeed) + ")");
}
