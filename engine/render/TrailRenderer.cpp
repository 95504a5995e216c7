#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

void TrailRenderer::describe(Fields<TrailRenderer>& f) {
    f.field("width", &TrailRenderer::width);
    f.field("color", &TrailRenderer::color);
    f.field("lifetime", &TrailRenderer::lifetime);
    f.field("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.field("emitting", &TrailRenderer::emitting_);
}

void TrailRenderer::onLive() { RenderRegistry::add(engine(), this); }

void TrailRenderer::onUnlive() {
    RenderRegistry::remove(engine(), this);
    clear();
}

void TrailRenderer::setEmitting(bool on) {
    if (emitting_ == on) return;
    emitting_ = on;
    // The ribbon being drawn ends where it is; the next start begins a new one.
    if (!on) drawing_ = false;
}

void TrailRenderer::clear() {
    ribbons_.clear();
    drawing_ = false;
}

void TrailRenderer::advance(double now) {
    // Fade out: drop points older than the lifetime, and ribbons with fewer than two points left
    // (unless still being drawn).
    double oldest = now - static_cast<double>(lifetime);
    for (auto& r : ribbons_) {
        size_t drop = 0;
        while (drop < r.size() && r[drop].time < oldest) ++drop;
        // Keep one expired point as the tail end so the ribbon shrinks smoothly rather than by steps.
        if (drop > 0 && drop < r.size()) --drop;
        if (drop > 0) r.erase(r.begin(), r.begin() + static_cast<long>(drop));
    }
    while (!ribbons_.empty()) {
        auto& front = ribbons_.front();
        bool live = drawing_ && ribbons_.size() == 1;
        bool expired = front.empty() || (front.size() == 1 && !live) || front.back().time < oldest;
        if (!expired) break;
        if (live) drawing_ = false;
        ribbons_.pop_front();
    }

    if (!emitting_) return;
    Vec3 p = transform().position();
    if (!drawing_) {
        ribbons_.push_back({TrailPoint{p, now}, TrailPoint{p, now}});
        drawing_ = true;
        return;
    }
    auto& r = ribbons_.back();
    // The head follows the transform; it is left behind once it is far enough from the point before.
    r.back() = TrailPoint{p, now};
    const TrailPoint& before = r[r.size() - 2];
    if (glm::distance(before.position, p) >= minVertexDistance) r.push_back(TrailPoint{p, now});
}

}  // namespace engine
