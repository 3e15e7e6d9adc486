#pragma once
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"

namespace korvun {

// Sets one alpha on every picture and label a fading component drives.
inline void FadeAll(const std::vector<eng::Image*>& images, const std::vector<eng::Text*>& texts,
                    const std::vector<eng::Text*>& outlines, float a) {
    for (eng::Image* i : images)
        if (i) i->SetAlpha(a);
    for (eng::Text* x : texts)
        if (x) x->SetAlpha(a);
    for (eng::Text* x : outlines)
        if (x) x->SetAlpha(a);
}

}  // namespace korvun
