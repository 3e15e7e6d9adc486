#pragma once
#include "engine/scene/Math.h"

// The colours of the screens, by what they are for. Screens take their colours from here;
// a colour used with a different alpha is written palette::x.WithAlpha(a).
namespace korvun::palette {

using eng::Color;

inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color disabledText{0.82f, 0.82f, 0.86f, 0.85f};
inline constexpr Color refusedText{1.0f, 0.55f, 0.5f, 1};
inline constexpr Color disabledButton{0.42f, 0.42f, 0.46f, 0.7f};  // a choice that cannot be taken now
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};       // invisible tap catchers
inline constexpr Color whiteClear{1, 1, 1, 0};  // what particles fade out to

// Text
inline constexpr Color title = Color::Hex(0xffd97a);  // titles, highlighted values
inline constexpr Color lightText = Color::Hex(0xfff2d6);
inline constexpr Color softText = Color::Hex(0xd9c7f0);
inline constexpr Color noteText = Color::Hex(0xbfb3cc);
inline constexpr Color goldButtonText = Color::Hex(0x3a2208);
inline constexpr Color rewardText = Color::Hex(0xffd24a);  // amounts won
inline constexpr Color itemNameText = Color::Hex(0xe8dcc8);
inline constexpr Color storyText = Color::Hex(0xf3e9d8);

// The display and the grid
inline constexpr Color hudBar = Color::Hex(0x1c1626);
inline constexpr Color hpText = Color::Hex(0xff8a8a);
inline constexpr Color strengthText = Color::Hex(0xffd166);
inline constexpr Color goldText = Color::Hex(0xffe066);
inline constexpr Color experienceBar = Color::Hex(0x5fb8ff);
inline constexpr Color hurtFlash = Color::Hex(0xff0000);  // the screen's red flash, by its alpha
inline constexpr Color monsterHPText = Color::Hex(0xff6b6b);
inline constexpr Color tileRedText = Color::Hex(0xff3b3b);
inline constexpr Color hitText = Color::Hex(0xff4a4a);
inline constexpr Color heroHurtText = Color::Hex(0xff9b3d);  // the hero's own loss, apart from the monster's
inline constexpr Color heavyHitText = Color::Hex(0xffe14a);  // a blow that takes half or more
inline constexpr Color overHealText = Color::Hex(0x6ff0ff);  // hit points above the maximum
inline constexpr Color hitFlash = Color::Hex(0xfff4e0);
inline constexpr Color heavyFlash = Color::Hex(0xffc23a);
inline constexpr Color heroFlash = Color::Hex(0xff3a2a);
inline constexpr Color bossGlow = Color::Hex(0xff3a5a);
inline constexpr Color bossBar = Color::Hex(0xe8324a);
inline constexpr Color bossBarBack = Color::Hex(0x200810);
inline constexpr Color deathBurst = Color::Hex(0xb02a2a);
inline constexpr Color deathBurstLight = Color::Hex(0xffb060);
inline constexpr Color spotlightShade = Color::Hex(0x07040c);  // as the spotlight picture's dark part

// Game over and revival
inline constexpr Color gameOverDim = Color::Hex(0x140406);
inline constexpr Color gameOverTitle = Color::Hex(0xff7a6b);
inline constexpr Color gameOverGlow = Color::Hex(0xff5040);
inline constexpr Color gameOverText = Color::Hex(0xe6dcef);
inline constexpr Color reviveGlow = Color::Hex(0xffe08a);
inline constexpr Color emberLight = Color::Hex(0xfff6d8);

// Particles
inline constexpr Color sparkle = Color::Hex(0xffe27a);
inline constexpr Color coinTrail = Color::Hex(0xfff6c8);
inline constexpr Color heal = Color::Hex(0x7dff8a);
inline constexpr Color healLight = Color::Hex(0xd6ffd9);
inline constexpr Color woodDark = Color::Hex(0x7a4a22);
inline constexpr Color woodLight = Color::Hex(0xc8924a);
inline constexpr Color dust = Color::Hex(0xcfc6b8);
inline constexpr Color dustLight = Color::Hex(0xfff4dc);

// Story and intro
inline constexpr Color warmGlow = Color::Hex(0xffe6b0);
inline constexpr Color coldStar = Color::Hex(0xdfe8ff);
inline constexpr Color space = Color::Hex(0x05040a);
inline constexpr Color screenHalo = Color::Hex(0x6fd6c0);
inline constexpr Color screenGlass = Color::Hex(0x0c2a2a);
inline constexpr Color screenShine = Color::Hex(0x9ff5e0);
inline constexpr Color screenText = Color::Hex(0xc8fff0);
inline constexpr Color lampGlow = Color::Hex(0xffc46b);

}  // namespace korvun::palette
