#pragma once

namespace korvun {

// Registers the "fx:" pictures the particle effects draw with: fx:spark, fx:star, fx:ring,
// fx:dot, fx:confetti, fx:smoke. White, so that each particle's colour tints them.
void RegisterEffectPictures();

}  // namespace korvun
