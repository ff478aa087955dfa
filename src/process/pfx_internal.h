// Shared between the files of the particle module: emptying the live lists, a colour curve's
// value, and the packed colour of a particle's two colour curves.
#pragma once
#include <cstdint>

struct Particle;
struct PFX_ColourCurve;

// Removes every live emitter, spawner and particle.
void PFX_ClearLive();
// r, g, b and a of the curve at t.
void PFX_CurveColour(float t, const PFX_ColourCurve& curve, float out[4]);
uint32_t PFX_ParticleColour(const Particle* particle);
uint32_t PFX_ParticleAlpha(const Particle* particle);
