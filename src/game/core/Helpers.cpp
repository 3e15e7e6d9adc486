/*
 * Turns numbers and artefacts into display text and fits pictures into their rectangles. An
 * artefact's description starts as a localised template whose marks are replaced with formatted
 * numbers. The selected character's weapon, found through the player record and the equipment
 * catalogue, decides whether a bonus line follows.
 */
#include "game/core/Helpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/NumberFormat.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Artefact.h"
#include "game/core/Globals.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"

namespace korvun {

namespace {

// The search resumes after the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty: it would match at every position and the loop would
// not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The selected character's weapon from the catalogue, or none.
const Equipment* SelectedWeapon() {
    const PlayerStats& p = Globals::playerStats;
    // Widened to 64 bits so that taking 1 away cannot overflow, whatever number the record holds.
    const int64_t c = int64_t{p.selectedChar} - 1;
    if (!EquipmentManager::instance || c < 0 || c >= static_cast<int64_t>(p.equippedWeapon.size())) return nullptr;
    // A catalogue position counted from 1, with 0 for no weapon: 3 picks catalogue[2].
    const int64_t index = p.equippedWeapon[static_cast<size_t>(c)];
    const std::vector<Equipment*>& catalogue = EquipmentManager::instance->equipment;
    return index > 0 && index <= static_cast<int64_t>(catalogue.size()) ? catalogue[static_cast<size_t>(index - 1)]
                                                                       : nullptr;
}

}  // namespace

std::string Helpers::NumberToString(int32_t number) {
    // The smallest int32_t has no positive counterpart in 32 bits, so the sign is taken off in 64.
    const int64_t value = number;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left, this one included, are a multiple of three: in
        // 12345 that is at the 3, giving 12,345.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text == "00" ? "0" : text;
}

std::string Helpers::NumberToString(float number, int32_t _noOfDecimals) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    const int precision = _noOfDecimals <= 0 ? 0 : _noOfDecimals == 1 ? 1 : 2;
    // Rounds the exact value, halves to even, and ignores the C locale.
    std::string text = eng::NumberFormat::Fixed(static_cast<double>(number), precision);
    // The sign is set aside so that a leading zero is at the front: with one decimal, -0.5 becomes
    // 0.5, then .5, then -.5.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    // "#" shows no leading zero.
    if (!text.empty() && text[0] == '0') text.erase(0, 1);
    // A value that rounds to zero keeps no sign.
    if (negative && text.find_first_not_of("0.") != std::string::npos) text.insert(text.begin(), '-');
    return text == "00" ? "0" : text;
}

std::string Helpers::ArtefactDescription(const Artefact* _artefact) {
    if (!_artefact) return {};
    const Equipment* weapon = _artefact->weaponBonus ? SelectedWeapon() : nullptr;
    const int32_t bonus = weapon ? EquipmentManager::instance->BonusToArtefacts(weapon) : 0;
    std::string text = eng::Localisation::Get("artefact_desc_" + std::to_string(_artefact->index));
    ReplaceAll(text, "|PRB|", NumberToString(_artefact->probability, 1) + "%");
    // The weapon's share is taken out here and shown on its own line: strength 12 with a bonus of
    // 2 reads 10 here and +2 below.
    ReplaceAll(text, "|STR|", NumberToString(_artefact->strength - bonus));
    if (bonus > 0)
        text += "\n<color=#0f0>" + eng::Localisation::Get("UI_spell_bonus") + " +" + NumberToString(bonus) + "</color>";
    return text;
}

void Helpers::ApplySprite(eng::Image* _image, const eng::Sprite& _sprite) { ApplySprite(_image, _sprite, {1, 1}); }

void Helpers::ApplySprite(eng::Image* _image, const eng::Sprite& _sprite, eng::Vec2 _spriteSize) {
    if (!_image || _sprite.empty()) return;
    _image->SetSprite(_sprite);
    eng::GameObject* obj = _image->gameObject();
    // The negated comparisons also turn away a NaN size. The new sprite is then shown in the old
    // rectangle.
    if (!obj || !(_spriteSize.x > 0) || !(_spriteSize.y > 0)) return;
    const float w = _spriteSize.x, h = _spriteSize.y;
    // A 100 by 50 rectangle and a 1 by 2 sprite give m = 100 and a new size of 50 by 100.
    const float m = std::max(obj->size().x, obj->size().y);
    obj->SetSize(w < h ? eng::Vec2{w / h * m, m} : eng::Vec2{m, h / w * m});
}

}  // namespace korvun
