#pragma once
#include "engine/gfx/Graphic.h"

namespace eng {

// A user-interface picture or plain coloured rectangle.
class Image : public Graphic {
public:
    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite s);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    bool preserveAspect = false;  // fit the picture inside the rectangle, square
    // Touches count only where the picture is at least this opaque; the picture's own
    // pixels are not kept on this side of the backend, so the image's alpha stands for them.
    float alphaHitTestMinimumThreshold = 0;

    void Draw(RenderDevice& device, float groupAlpha) override;

private:
    Sprite sprite_;
    float fillAmount_ = 1;
};

// A picture in the world (tiles, figures); the same drawing, mirrored by negative scale.
class SpriteRenderer : public Image {
public:
    bool flipX = false, flipY = false;
    void Draw(RenderDevice& device, float groupAlpha) override;
};

}  // namespace eng
