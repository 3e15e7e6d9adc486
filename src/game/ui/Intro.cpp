#include "game/ui/Intro.h"

#include "game/core/Loading.h"

namespace korvun {

void Intro::StartIntro() {
    if (loading) loading->GoStart();
}

}  // namespace korvun
