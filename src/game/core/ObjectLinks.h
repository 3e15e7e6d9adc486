/*
 * Gives game code one place to reach shared scene objects, and adds a component that survives
 * scene loads and a small text table. The ObjectLinks constructor publishes the object through a
 * static pointer and the destructor clears it, so code that goes through the pointer must run
 * within that lifetime.
 */
#pragma once
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"

namespace eng {
class Text;
class Image;
class Button;
class GameObject;
}  // namespace eng

namespace korvun {

class ShopSlot;
class StatText;
class DungeonMessage;
class NewEquipmentFound;
struct Treasure;

// Registry of shared scene references, set when the scene is built.
class ObjectLinks : public eng::Component {
public:
    ObjectLinks();
    ~ObjectLinks() override;
    static inline ObjectLinks* instance = nullptr;

    // The pointers from here on are not owned: the destructor deletes none of their targets.
    std::vector<StatText*> goldIconsText, levelIconsText, HPIconsText, strengthIconsText;
    eng::GameObject* inventoryIcon = nullptr;
    eng::Image* expStatProgressBar = nullptr;
    eng::Text* expStatText = nullptr;
    eng::GameObject* OriginalKeyHolder = nullptr;
    eng::GameObject* KeyHolder = nullptr;
    std::vector<eng::Button*> equipmentButtons, equipmentButtonsartefactButtons, equipmentButtonstreasuresButtons;
    eng::GameObject* equipmentWarning = nullptr;
    eng::GameObject* questsWarning = nullptr;
    eng::GameObject* statsTutorialButton = nullptr;
    eng::GameObject* tutorialArtefact01 = nullptr;
    // Globals::goldWatchAd takes its amount from the first entry, so the order matters.
    std::vector<ShopSlot*> goldOffers;
    DungeonMessage* dungeonMessage = nullptr;
    NewEquipmentFound* newEquipmentFound = nullptr;
    Treasure* goldManyTreasure = nullptr;
    Treasure* gemTreasure = nullptr;
    std::vector<Treasure*> goldTreasures;
    std::vector<eng::Sprite> bonesSprites;
    eng::Sprite TrapSprite;
    std::vector<Treasure*> treasureCrates;
};

// Keeps its scene object alive across scene loads.
class Immortals : public eng::Component {
protected:
    void Awake() override;
};

// A tiny fixed text table.
class GameTexts {
public:
    static inline const std::vector<std::string> textsAJ{"Finished"};
    static inline const std::vector<std::string> introTextsAJ{};
    // Counts from 0. An index outside the table makes at() throw, and so does a negative one,
    // which turns into a huge size_t.
    static const std::string& GetText(int _textIndex) { return textsAJ.at(static_cast<size_t>(_textIndex)); }
};

}  // namespace korvun
