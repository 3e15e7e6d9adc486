#include "game/scenes/GameSceneParts.h"

namespace korvun {

void BuildFightScreens(GameSceneParts& parts) { (void)parts; }

}  // namespace korvun
