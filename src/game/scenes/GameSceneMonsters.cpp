/*
 * Sets up MonstersManager with its root, the monster templates, four hidden encounter figures and
 * eight floating hit labels. Each hit label is two nested objects: the outer one carries the
 * FadeMove and HitInfo components, the inner one the text. The manager's list holds the HitInfo,
 * which points to the fade and the text.
 */
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Scene.h"
#include "game/anim/FadeMove.h"
#include "game/combat/HitInfo.h"
#include "game/combat/MonsterCatalogue.h"
#include "game/combat/MonstersManager.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/scenes/GameSceneParts.h"
#include "game/ui/Palette.h"

namespace korvun {

using eng::Color;
using eng::GameObject;

void BuildMonsters(GameSceneParts& parts) {
    // The areas pointer must be set. Its monsters catalogue may be null, and then the manager's
    // templates stay as they were.
    const AreaCatalogue& areas = *parts.areas;
    MonstersManager* monstersManager = parts.monstersManager;
    GameObject* monstersRoot = parts.monstersRoot;
    GameObject* hitRoot = parts.hitRoot;

    // Monsters: the figure pool, the encounter figures and the floating hit labels.
    monstersManager->monstersRoot = monstersRoot;
    if (areas.monsters) monstersManager->monsterTemplates = areas.monsters->templates;
    // Makes a figure of 110 by 110 under the monsters root and leaves it inactive, so the
    // encounter appears only when its object is switched on.
    auto encounterFigure = [&](const char* name, const char* picture) {
        GameObject* o = monstersRoot->AddChild(name);
        o->SetSize({110, 110});
        auto* img = o->AddComponent<eng::Image>();
        img->preserveAspect = true;
        img->SetSprite({picture});
        o->SetActive(false);
        return o;
    };
    monstersManager->specialOfferCharacter = encounterFigure("SpecialOfferCharacter", "art:genie");
    monstersManager->wizardCharacter = encounterFigure("WizardCharacter", "art:mage");
    monstersManager->spriteWatchAdCharacter = encounterFigure("WatchAdCharacter", "art:japanese-goblin");
    monstersManager->questCharacter = encounterFigure("QuestCharacter", "art:elf");
    monstersManager->hitColor = palette::hitText;
    // The entries are appended, so running this twice would leave 16 labels in the list.
    for (int i = 0; i < 8; ++i) {
        GameObject* o = hitRoot->AddChild("HitInfo");
        o->SetSize({260, 90});
        GameObject* label = o->AddChild("Label");
        label->SetSize({260, 90});
        auto* text = label->AddComponent<eng::Text>();
        text->bold = true;
        text->outline = true;
        text->wrap = false;
        auto* fade = o->AddComponent<FadeMove>();
        // The fade moves the inner label while HitInfo gets the outer object as its rt, so the
        // rise stays separate from the outer object's position.
        fade->rt = label;
        fade->controlGO = o;
        fade->duration = 0.8f;
        // Both keys have a slope of 60, which makes the rise a straight line: 30 at the halfway
        // point.
        fade->moveCurveY.keys = {{0, 0, 60, 60}, {1, 60, 60, 60}};  // rises by 60 grid units
        fade->fadedTexts = {text};
        auto* hit = o->AddComponent<HitInfo>();
        hit->rt = o;
        hit->hitFadeMoveScript = fade;
        hit->hitFadeMoveText = text;
        hit->unitScale = 20;
        hit->fontScale = 1.45f;  // over 16 canvas units even for the small labels
        monstersManager->hitInfo.push_back(hit);
    }
}

}  // namespace korvun
