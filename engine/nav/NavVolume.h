#pragma once
// A box that the navigation mesh reads: the ground agents walk on (NavSurface) or a volume they never
// enter (NavObstacle). The box is `size` (full edge lengths) around `center`, in its object's local
// space: it turns, moves and scales with the object. The mesh is rebuilt where the box lies when it
// comes alive, goes away, or its object moves (at the next physics step).
#include <array>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshSystem;

class NavVolume : public Component {
public:
    /// Largest edge the content may give a box (local units), so that no box asks for a mesh the size
    /// of a country.
    static constexpr float kMaxSize = 1000;

protected:
    // --- Serialized fields (shared by both kinds) ----------------------------------------------
    Vec3 size_{1, 1, 1};    ///< "size": full edge lengths, local units before the object's scale
    Vec3 center_{0, 0, 0};  ///< "center": the box's centre in the object's local space

    template <class T> static void describeVolume(Fields<T>& f) {
        f.template field<Vec3>("size", &T::size_, Range{0, kMaxSize});
        f.template field<Vec3>("center", &T::center_, Range{-kMaxSize, kMaxSize});
    }

    // --- Hooks ----------------------------------------------------------------------------------
    void onLive() override;
    void onUnlive() override;

public:
    ~NavVolume() override;

    enum class Kind { Walkable, Obstacle };
    virtual Kind kind() const = 0;

    // --- Commands -------------------------------------------------------------------------------
    const Vec3& size() const { return size_; }
    /// A size with a part that is not finite, below 0 or above kMaxSize is refused with a log line.
    void setSize(const Vec3& s);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);

    /// The box's eight corners in world space: bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
    std::array<Vec3, 8> worldCorners() const;

private:
    NavMeshSystem* system_ = nullptr;  // while the volume is live
};

}  // namespace engine
