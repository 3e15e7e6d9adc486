#pragma once

namespace korvun {

// A monster kind of the catalogue; only what the stat formulas read so far.
class Monster {
public:
    float strCoef = 1.0f;
    float hpCoef = 1.0f;
};

}  // namespace korvun
