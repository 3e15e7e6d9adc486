#pragma once

namespace korvun {

struct GameSceneParts;

// The audio players and the sound manager's clips from data/sounds.json and data/music.
void BuildSound(GameSceneParts& parts);

}  // namespace korvun
