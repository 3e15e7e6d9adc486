#include "engine/gfx/Graphic.h"

#include "engine/scene/Session.h"

namespace eng {

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    if (Session* s = Session::current()) s->MarkDirty();
}

void Graphic::OnEnable() {
    if (Session* s = Session::current()) s->MarkDirty();
}
void Graphic::OnDisable() {
    if (Session* s = Session::current()) s->MarkDirty();
}

void CanvasGroup::SetAlpha(float a) {
    if (a == alpha_) return;
    alpha_ = a;
    if (Session* s = Session::current()) s->MarkDirty();
}

}  // namespace eng
