// Casting the spell of a tile.
#include <cmath>
#include <string>

#include "engine/gfx/Graphic.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/MoveTowardsObject.h"
#include "game/anim/ParticleController.h"
#include "game/anim/RectTransformFloat.h"
#include "game/core/Saturating.h"
#include "game/audio/SoundManager.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/FightManager.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/combat/Spell.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/RewardsManager.h"

namespace korvun {

namespace {

// Only the first "{0}" is replaced, and a text without it comes back unchanged: "Armour {0}" with
// "5" gives "Armour 5".
std::string Format(std::string text, const std::string& value) {
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// The text is dropped silently while the message object is not there, so casting never depends on
// it.
void Message(const std::string& text) {
    if (ObjectLinks::instance && ObjectLinks::instance->dungeonMessage) ObjectLinks::instance->dungeonMessage->Show(text, 0);
}

// The trap takes 6 to 9 per cent of the hero's base hit points.
int32_t TrapDamage() {
    const auto& hp = Globals::playerStats.HP;
    // Heroes count from 1. A selectedChar of 0 turns into a huge unsigned position, fails the
    // range check below and gives a base of 0, so no damage. A base of 50 gives 3 to 4.5 before
    // rounding.
    const size_t hero = static_cast<size_t>(Globals::playerStats.selectedChar - 1);
    const float base = hero < hp.size() ? static_cast<float>(hp[hero]) : 0.0f;
    return SaturatingRound(eng::Random::Range(0.06f, 0.09f) * base);
}

}  // namespace

// The spell is played in a fixed order: the treasure picture goes, then come sound and burst, then
// the power itself, and the tile is cleared last because the cases still use it. Each manager is
// checked first, so a missing one skips only its own part.
void Location::FireSpell() {
    Spell* cast = spell;
    if (locTreasureImage) locTreasureImage->gameObject()->SetActive(false);
    if (cast) {
        if (!cast->sound.empty() && SoundManager::instance) SoundManager::instance->PlayOtherSound(cast->sound);
        if (!cast->effectPS.empty()) {
            // Which burst plays is a look: it draws from the looks' stream.
            ParticleController* fx = cast->effectPS[static_cast<size_t>(eng::LookRandom::Range(0, static_cast<int>(cast->effectPS.size())))];
            if (fx) fx->PlayPS(gameObject()->position());
        }
        Player* player = Player::instance;
        switch (cast->spellPower) {
            case ArtefactPower::p10_hitMonstersAround:
                if (AreaManager::instance) AreaManager::instance->HitMonstersAround(this, Calculations::BombPower());
                break;
            case ArtefactPower::malus01_poisonCloud: {
                // Rolled once, before anything is shown. The hit text gets 0 and the trap's name,
                // while the amount goes to HitPlayer.
                const int32_t damage = TrapDamage();
                if (MonstersManager::instance)
                    MonstersManager::instance->ShowHitInfo(this, 0, "    " + eng::Localisation::Get("spell_poison_trap"), false,
                                                           eng::Color{1, 1, 1, 1}, false);
                if (BonesSprite && ObjectLinks::instance) {
                    BonesSprite->SetSprite(ObjectLinks::instance->TrapSprite);
                    BonesSprite->SetEnabled(true);
                }
                // The attack is finished from the callback handed to HitPlayer, not here. The
                // lambda captures nothing and looks FightManager up when it runs.
                if (player)
                    player->HitPlayer(damage, [] {
                        if (FightManager::instance) FightManager::instance->FinishAttack();
                    }, true, nullptr);
                break;
            }
            case ArtefactPower::spell_rage1:
            case ArtefactPower::spell_rage2:
                // Both rages take the same path, and the spell object tells SetRageSpell which one
                // it is. Only the message key differs.
                if (player) player->SetRageSpell(cast);
                Message(eng::Localisation::Get(cast->spellPower == ArtefactPower::spell_rage1 ? "message_spell_rage1"
                                                                                              : "message_spell_rage2"));
                ShowSpellEffect(this, cast);
                break;
            case ArtefactPower::spell_shield1:
                if (player) {
                    // A running frost armour is renewed for its turns; the absorb value stays.
                    player->SetShield1(15);
                    // Read after SetShield1, so the message shows the value that call left in
                    // place.
                    Message(Format(eng::Localisation::Get("spell_frost_armor"), Helpers::NumberToString(player->shield1Added)));
                }
                ShowSpellEffect(this, cast);
                break;
            default: break;
        }
    }
    // Reached for powers without a case and for a tile without a spell too.
    Clear(false);
}

// Sends a pick icon with the spell's picture from the tile to the inventory icon. It is only a
// look: with no icon to be had it returns, and the spell works all the same.
void Location::ShowSpellEffect(Location* _location, const Spell* _spell) {
    if (!_location || !_spell || !RewardsManager::instance) return;
    MoveTowardsObject* icon = RewardsManager::instance->FindPickIcon();
    if (!icon) return;
    icon->Go(_spell->spellSprite, _location->gameObject(), ObjectLinks::instance ? ObjectLinks::instance->inventoryIcon : nullptr,
             0, nullptr, false, true, 120);
}

}  // namespace korvun
