/*
 * Takes its starting scale from the first object, then each frame writes one growing value to the
 * x and z scale of the objects present, leaving y alone.
 */
#include "game/ui/IntroStarsMove.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void IntroStarsMove::Start() {
    if (object1) Target = object1->localScale().x;
    if (object1) dimension1 = object1->localScale();
    if (object2) dimension2 = object2->localScale();
    if (object3) dimension3 = object3->localScale();
}

void IntroStarsMove::Update() {
    // A divisor, so larger is slower: at 125 the scale grows by 1 in 125 seconds, and 0 stops the
    // growth.
    if (speed != 0) Target += eng::Time::deltaTime / speed;
    for (eng::GameObject* o : {object1, object2, object3})
        if (o) o->SetLocalScale({Target, o->localScale().y, Target});
}

}  // namespace korvun
