#include "game/scenes/GameSceneParts.h"

namespace korvun {

void BuildLoot(GameSceneParts& parts) { (void)parts; }

}  // namespace korvun
