/*
 * Copies the alpha hit-test threshold to the image once, at start.
 */
#include "game/anim/SetAlphaThreshold.h"

#include "engine/gfx/Image.h"

namespace korvun {

void SetAlphaThreshold::Start() {
    if (image) image->alphaHitTestMinimumThreshold = AlphaThreshold;
}

}  // namespace korvun
