/*
 * Fills in a tile of the dungeon list and answers its tap. Init takes the sprites from the shared
 * SelectDungeon and places the tile by its list position, which is passed separately from the
 * dungeon number it shows. GoPlay first records the tile as the selection, then shows the endless
 * info or enters the dungeon.
 */
#include "game/ui/DungeonsListItem.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/SelectDungeon.h"

namespace korvun {

namespace {

float ItemHeight() { return SelectDungeon::instance ? SelectDungeon::instance->itemHeight : 40.0f; }

}  // namespace

// The remainder picks the column: positions 1, 2 and 3 give -116, -1 and 114, and position 4 is
// back at -116.
float DungeonsListItem::GetXPos(int _index) { return static_cast<float>((_index - 1) % 3) * 115 - 116; }

float DungeonsListItem::GetYPos(int _index) {
    const float h = ItemHeight();
    // The integer division counts the full rows above. With h = 40, position 5 gives -12 - 40 - 25
    // - 10 = -87.
    return -0.3f * h - h * static_cast<float>((_index - 1) / 3) - 25 * static_cast<float>((_index - 1) % 3) - 10;
}

void DungeonsListItem::Init(bool _accessible, int _number, int _indexForPosition, bool _isInfinite,
                            struct LocationDef* _locationDef) {
    _index = _number;
    _infinite = _isInfinite;
    locationDef = _locationDef;
    const SelectDungeon* list = SelectDungeon::instance;
    if (itemImage) {
        itemImage->SetColor({1, 1, 1, 1});
        if (list) itemImage->SetSprite(_accessible ? list->unlockedSprite : list->lockedSprite);
    }
    if (titleText) titleText->SetEnabled(_accessible);
    if (button) {
        button->SetInteractable(_accessible);
        button->id = "select.dungeon." + std::to_string(_number);
    }
    gameObject()->SetActive(true);

    eng::GameObject* placed = rt ? rt : gameObject();
    const eng::Vec3 p = placed->localPosition();
    placed->SetLocalPosition({GetXPos(_indexForPosition), GetYPos(_indexForPosition), p.z});

    if (_infinite) {
        if (text) {
            text->SetText("");
            text->SetColor({1, 0.25f, 0.25f, 1});
        }
        // Must come after the unlocked or locked sprite set above, because it replaces it.
        if (itemImage && list) itemImage->SetSprite(list->endlessSprite);
        if (titleText) titleText->SetText("Endless");
    } else {
        if (text) {
            text->SetEnabled(_accessible);
            text->SetText(Helpers::NumberToString(static_cast<int32_t>(_index)));
            text->SetColor({1, 0.85f, 0.25f, 1});
        }
        if (titleText) titleText->SetText(eng::Localisation::Get("UI_select_area_title"));
    }
}

void DungeonsListItem::GoPlay() {
    Globals::infiniteDungeon = _infinite;
    // EnterDungeon is passed no argument, so the choice has to be stored in these statics before
    // the call.
    SelectDungeon::selectedListItem = this;
    if (_infinite) {
        if (SelectDungeon::instance && SelectDungeon::instance->endlessDungInfo) SelectDungeon::instance->endlessDungInfo->Show(0);
        return;
    }
    if (SelectDungeon::instance) SelectDungeon::instance->EnterDungeon();
}

}  // namespace korvun
