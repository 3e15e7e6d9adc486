#include "game/scenes/GameSceneParts.h"

namespace korvun {

void BuildStory(GameSceneParts& parts) { (void)parts; }

}  // namespace korvun
