#include "game/scenes/GameSceneParts.h"

namespace korvun {

void BuildMenu(GameSceneParts& parts) { (void)parts; }

}  // namespace korvun
