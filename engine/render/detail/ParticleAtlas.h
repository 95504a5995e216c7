#pragma once
// The pictures of particles, painted procedurally into one texture (no image files): soft glows,
// puffs, paper squares, bank notes, coins, stars, hearts and emoji faces.
#include "engine/core/detail/EngineOnly.h"

#include <cstdint>
#include <vector>

#include "engine/render/ParticleTypes.h"

namespace engine {

struct ParticleAtlasImage {
    static constexpr int kCellSize = 64;        // pixels per cell
    static constexpr int kCellsPerRow = 4;
    static constexpr int kSize = kCellSize * kCellsPerRow;
    std::vector<uint8_t> rgba;                  // kSize x kSize, premultiplied alpha, top row first
};

/// Paints every sprite into its cell: cell i is column i % 4, row i / 4.
ParticleAtlasImage paintParticleAtlas();

}  // namespace engine
