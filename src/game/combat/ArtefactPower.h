#pragma once

namespace korvun {

// What an artefact or a tile spell does; 17 to 20 are the spells found on tiles.
enum class ArtefactPower {
    none = 0,
    p1_criticalStrike = 1,
    p2_reduceEnemySTR = 2,
    p3_healAfterAttack = 3,
    p4_poison = 4,
    p5_reflectAttack = 5,
    p6_fireball = 6,
    p7_stun = 7,
    p8_doubleHit = 8,
    p9_demoralize = 9,
    p10_hitMonstersAround = 10,
    p11_hitNewlyAppearedMonsters = 11,
    p12_seeingEye = 12,
    p13_gainExtraSTR = 13,
    p14_block = 14,
    p15_massAttack = 15,
    p16_heal = 16,
    malus01_poisonCloud = 17,
    spell_rage1 = 18,
    spell_rage2 = 19,
    spell_shield1 = 20,
    p17_shield = 21,
    p18_massStun = 22,
    p19_thorsHammer = 23,
    p20_lokisSpell = 24,
    p21_reincarnate = 25,
    p22_instant_death = 26,
    p23_shield_when_under = 27,
};

}  // namespace korvun
