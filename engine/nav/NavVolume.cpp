/*
 * Ties a box volume to the navigation system: going live obtains the system and registers the
 * volume, an accepted new size or centre is reported to it as a change, and leaving or destruction
 * takes the volume out. The system pointer is set only while the volume is live, so an edit made
 * at another time just stores the value.
 */
#include "engine/nav/NavVolume.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

namespace {
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

NavVolume::~NavVolume() {
    if (system_) system_->removeVolume(*this);
}

void NavVolume::onLive() {
    system_ = &NavMeshSystem::install(engine());
    system_->addVolume(*this);
}

void NavVolume::onUnlive() {
    if (system_) system_->removeVolume(*this);
    // Cleared so that the destructor does not remove the volume a second time.
    system_ = nullptr;
}

void NavVolume::setSize(const Vec3& s) {
    if (!finite(s) || s.x < 0 || s.y < 0 || s.z < 0 || s.x > kMaxSize || s.y > kMaxSize || s.z > kMaxSize) {
        logWarn("navigation: object '{}': box size ({}, {}, {}) refused (each part 0 to {})", name(), s.x, s.y, s.z,
                kMaxSize);
        return;
    }
    size_ = s;
    if (system_) system_->volumeChanged(*this);
}

void NavVolume::setCenter(const Vec3& c) {
    if (!finite(c) || glm::any(glm::greaterThan(glm::abs(c), Vec3(kMaxSize)))) {
        logWarn("navigation: object '{}': box centre ({}, {}, {}) refused", name(), c.x, c.y, c.z);
        return;
    }
    center_ = c;
    if (system_) system_->volumeChanged(*this);
}

std::array<Vec3, 8> NavVolume::worldCorners() const {
    std::array<Vec3, 8> out;
    const Vec3 half = size_ * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Index 5 (binary 101) gives the signs (1, -1, 1): size (2, 4, 6) around 0 puts that
        // corner at (1, -2, 3).
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        out[i] = transform().transformPoint(center_ + sign * half);
    }
    return out;
}

}  // namespace engine
