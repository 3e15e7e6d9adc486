#include "game/scenes/GameSceneParts.h"

namespace korvun {

void BuildHud(GameSceneParts& parts) { (void)parts; }

}  // namespace korvun
