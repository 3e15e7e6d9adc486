#include "game/scenes/GameSceneParts.h"

namespace korvun {

void BuildTutorial(GameSceneParts& parts) { (void)parts; }

}  // namespace korvun
