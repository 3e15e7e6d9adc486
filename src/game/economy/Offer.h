#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class Location;
class MenuWindow;
class MonsterLocation;
class SpecialOffer;
struct Treasure;

// One face-down card of the special offer: a treasure of the current area and its amount.
class SpecialOfferSlot : public eng::Component {
public:
    SpecialOffer* controlScript = nullptr;
    eng::Button* button = nullptr;
    eng::Image* bgrImage = nullptr;
    eng::Image* cardImage = nullptr;      // the back until turned
    eng::Image* treasureImage = nullptr;  // hidden until turned
    eng::Text* amountText = nullptr;      // hidden until turned
    Treasure* treasure = nullptr;
    int amount = 0;

    // Deals the card face down.
    void Init();
    // Tapped: the offer pays this card.
    void FlipCard();
    // The card's face: its treasure and amount.
    void ShowReward();
    void SetTint(eng::Color _color);
    // 1 gold, health or strength; 2 gems; 3 materials.
    static Treasure* GenerateTreasure(int _type);
    static int GenerateAmount(const Treasure* _treasure);
    bool revealed() const { return revealed_; }

private:
    bool revealed_ = false;
};

// The merchant's window: a row of face-down cards, one of which the player turns and keeps.
class SpecialOffer : public eng::Component, public SingleInstance<SpecialOffer> {
public:
    static constexpr float enableAfter = 0.3f, whiteAfter = 0.4f, revealAfter = 0.25f;

    // Opens the offer for an encounter tile with fresh cards; the monster is not used.
    void Show(Location* _location, MonsterLocation* _monsterLocation);
    // Pays the card and locks the others until the next opening.
    void FlipCard(SpecialOfferSlot* _slot);
    void SetSlotButtons(SpecialOfferSlot* _except, bool _state);
    void SetSlotButtonsTint(SpecialOfferSlot* _except, eng::Color _color);
    // Closes the window; a turned card takes the merchant off the tile.
    void Hide();
    void Update() override;
    bool shown() const { return open_; }

    MenuWindow* specialOfferWindow = nullptr;
    eng::Text* MainText = nullptr;
    std::vector<SpecialOfferSlot*> slots;
    Location* location = nullptr;
    SpecialOfferSlot* selectedSlot = nullptr;

private:
    bool open_ = false;
    float openedFor_ = 0;
    float revealIn_ = -1;  // counting down to the chosen card's face
};

}  // namespace korvun
