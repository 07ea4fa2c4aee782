// Motifs shared by the player's pictures and the magazine's: a deterministic random source, star fields
// and the emblem (a ring with a tail, the letter of the name).
#pragma once

#include <cstdint>

#include "Picture.h"

namespace artgen {

constexpr float kPi = 3.14159265f;

// A tiny deterministic generator, so the star fields never change between builds.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
    float unit() { return float(next() >> 8) / float(1u << 24); }
};

void stars(Picture& p, int count, std::uint32_t seed);
void emblem(Picture& p, float cx, float cy, float radius, std::uint32_t colour);

}  // namespace artgen
