#pragma once
// A trail: a flat ribbon that follows its transform while emitting and stays where it was drawn
// (skid marks on the road), each stretch fading out `lifetime` scaled seconds after it was laid.
// The ribbon lies flat (facing up), `width` across, at the height of the transform. Stopping and
// starting again begins a new ribbon; the old one fades where it lies.
//
// The emitting flag is plain data, the same headless and windowed; the ribbon's points are only
// recorded when a renderer is running (it calls advance() each frame).
#include <deque>
#include <vector>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct TrailPoint {
    Vec3 position{0, 0, 0};   // world space
    double time = 0;          // scaled game seconds when it was laid
};

class TrailRenderer : public Component {
public:
    float width = 0.3f;                       // world units across
    Color color{0.08f, 0.08f, 0.09f, 0.7f};   // alpha fades to 0 over the lifetime
    float lifetime = 5;                       // scaled seconds a stretch of ribbon stays
    float minVertexDistance = 0.2f;           // world units between recorded points

private:
    bool emitting_ = true;

public:
    static void describe(Fields<TrailRenderer>& f);

protected:
    void onLive() override;
    void onUnlive() override;

public:
    bool emitting() const { return emitting_; }
    void setEmitting(bool on);
    /// Removes every ribbon at once.
    void clear();

    // --- For the renderer -----------------------------------------------------------------------
    /// Records the transform's position at scaled time `now` while emitting and drops points older
    /// than the lifetime.
    void advance(double now);
    /// Each ribbon's points, oldest first. The newest point of the ribbon being drawn follows the
    /// transform.
    const std::deque<std::vector<TrailPoint>>& ribbons() const { return ribbons_; }

private:
    std::deque<std::vector<TrailPoint>> ribbons_;
    bool drawing_ = false;   // the last ribbon is still being drawn
};

}  // namespace engine
