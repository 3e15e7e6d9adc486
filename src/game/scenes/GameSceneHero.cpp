// The hero panel of the main menu: the hero choices, the hero standing in what he wears with his
// equipment and artefact slots, his numbers, buying a level, and unlocking a locked hero.
#include <array>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/CharacterBody.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Artefact.h"
#include "game/economy/Equipment.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemDetail.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Palette.h"
#include "game/ui/Tutorial.h"

namespace korvun {

namespace {

using eng::GameObject;

const std::string& Text(const char* key) { return eng::Localisation::Get(key); }

// Canvas layout of the panel (360 x 640, y down), between the title (80) and PLAY (498).
constexpr float kChoicesY = 130;  // the hero choices, < and >
// Choice buttons are squares of this side. The arrows beside them share the height but are 44
// wide.
constexpr float kChoiceSize = 50;
constexpr float kNameY = 174;
constexpr float kStatsY = 199;
constexpr float kFigureY = 264;
constexpr float kFigureSize = 124;
constexpr float kSlotSize = 54;
// The columns mirror each other about the canvas middle: 180 - 136 = 44 and 180 + 136 = 316. With
// 54-wide slots they end at 71 and begin at 289, clear of the 124-wide figure between 118 and 242.
constexpr float kSlotLeftX = 44, kSlotRightX = 316;
// Rows 56 apart with 54-high slots leave a gap of 2, so a larger kSlotSize needs these moved too.
constexpr float kSlotUpperY = 243, kSlotLowerY = 299;
constexpr float kArtefactsY = 354;
constexpr float kArtefactSize = 50;
// Both buttons are built on this same spot at the same size, so they would cover each other if
// shown together.
constexpr float kButtonY = 405;  // buying a level, or unlocking
constexpr float kReasonY = 442;

// One slot on screen: a dark frame with a faint picture of its kind, the item over it, its level
// and the badge.
struct SlotView {
    // Not owned: it points into the CharacterInfo that holds the slot's state. Null marks an entry
    // that has not been built, which Redraw skips.
    InventorySlot* slot = nullptr;
    eng::Button* button = nullptr;
    // kind and picture take turns: Redraw shows one and hides the other, depending on whether the
    // slot has a drawable item.
    eng::Image* kind = nullptr;
    eng::Image* picture = nullptr;
    eng::Text* level = nullptr;
    GameObject* badge = nullptr;
};

// Accepts null and does nothing for it. SetActive is called only on a real change, so a redraw
// with nothing new leaves the object alone.
void Show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// Redraws the slots after each refresh of the panel, and refreshes the panel when a window over
// it closes (the detail may have equipped or upgraded, the chest or a quest paid gold).
class HeroViews : public eng::Component {
public:
    CharacterInfo* info = nullptr;
    // Equipment comes first, artefacts after it: artefact i sits at kEquipmentSlots + i.
    // BuildFigure fills the array in that order.
    std::array<SlotView, CharacterInfo::kEquipmentSlots + CharacterInfo::kArtefactSlots> slots{};
    // Index 0 belongs to hero 1, since heroes are numbered from 1.
    std::array<GameObject*, Globals::NumberOfCharacters> selectedMarks{};

    // Copies the current state of CharacterInfo and its slots to the screen without changing that
    // state. It runs through info->changed, so it can be called any number of times and has to
    // undo whatever an earlier call showed.
    void Redraw() {
        for (size_t i = 0; i < selectedMarks.size(); ++i)
            Show(selectedMarks[i], static_cast<int32_t>(i + 1) == CharacterInfo::Hero());
        for (SlotView& v : slots) {
            const InventorySlot* s = v.slot;
            if (!s) continue;
            v.button->SetInteractable(s->interactable);
            // The sprite stays null for an empty slot. If a slot held both an equipment and an
            // artefact, the artefact's picture would win, as it is assigned last.
            const eng::Sprite* sprite = nullptr;
            if (!s->empty && s->equipment) sprite = &s->equipment->EquipmentSprite;
            if (!s->empty && s->artefact) sprite = &s->artefact->artefaktSprite;
            // An item whose sprite is empty counts as not filled, so the faint kind picture
            // appears instead of a blank frame.
            const bool filled = sprite && !sprite->empty();
            Show(v.picture->gameObject(), filled);
            // Set only when there is something to draw; a hidden picture keeps its former sprite,
            // which is not seen.
            if (filled) v.picture->SetSprite(*sprite);
            Show(v.kind->gameObject(), !filled);
            // An empty slot gets an empty string, or the level of the item that was taken off
            // would stay on the frame.
            v.level->SetText(s->empty ? std::string() : s->amountText);
            Show(v.badge, s->warning);
        }
    }

protected:
    // The callbacks set in BuildHeroPanel hold raw pointers to this component and to info. They
    // are cleared here so that neither CharacterInfo nor the tutorial calls into a panel that is
    // gone.
    void OnDestroy() override {
        if (info) info->changed = nullptr;
        // The tutorial is looked up again rather than remembered, because it may be absent by the
        // time the panel is destroyed.
        if (Tutorial::instance) {
            Tutorial::instance->showItemDetail = nullptr;
            Tutorial::instance->changeCharacter = nullptr;
        }
    }

};

SlotView MakeSlot(GameObject* root, const std::string& id, eng::Vec2 c, float size, const std::string& kindPicture,
                  InventorySlot* slot) {
    SlotView v;
    v.slot = slot;
    // The click keeps the slot's address, so the slot must stay where it is in memory for as long
    // as the button can be tapped.
    v.button = ui::MakeButton(root, id, {.centre = c, .size = {size, size}, .style = "dark"}, [slot] { slot->ShowItemDetail(); });
    v.button->disabledReason = Text("UI_hero_slot_empty");
    GameObject* b = v.button->gameObject();
    v.kind = ui::Picture(b, "Kind", {.centre = c, .size = {size * 0.55f, size * 0.55f}, .sprite = kindPicture,
                                     .tint = palette::white.WithAlpha(0.22f)});
    v.kind->preserveAspect = true;
    v.picture = ui::Picture(b, "Picture", {.centre = {c.x, c.y - size * 0.06f}, .size = {size * 0.7f, size * 0.7f}});
    v.picture->preserveAspect = true;
    v.level = ui::Label(b, "Level", {.centre = {c.x, c.y + size * 0.34f}, .size = {size - 6, 14}, .fontSize = 11,
                                     .color = palette::lightText, .bold = true, .outline = true});
    v.level->wrap = false;
    v.badge = ui::Picture(b, "Badge", {.centre = {c.x + size * 0.38f, c.y - size * 0.38f}, .size = {16, 16},
                                       .sprite = "art:exclamation-mark"})
                  ->gameObject();
    // Hidden until a Redraw finds the slot's warning set.
    v.badge->SetActive(false);
    return v;
}

// The hero choices between < and >: every hero can be looked at with the arrows; a choice
// selects an unlocked one.
void BuildChoices(GameObject* root, CharacterInfo* info, HeroViews* views) {
    // The arrows pass a step of -1 or 1 to NextHero, while a choice button passes a hero number to
    // ChangeCgaracter.
    ui::MakeButton(root, "hero.previous", {.centre = {34, kChoicesY}, .size = {44, kChoiceSize}, .text = "<", .style = "dark", .fontSize = 22},
                   [info] { info->NextHero(-1); });
    ui::MakeButton(root, "hero.next", {.centre = {326, kChoicesY}, .size = {44, kChoiceSize}, .text = ">", .style = "dark", .fontSize = 22},
                   [info] { info->NextHero(1); });
    // One pass per menu slot, also writing selectedMarks[i], so PlayerMenuSlots must not hold more
    // entries than Globals::NumberOfCharacters.
    for (size_t i = 0; i < info->PlayerMenuSlots.size(); ++i) {
        const int hero = static_cast<int>(i + 1);
        // Centres are 60 apart: 90, 150, 210, 270 for four heroes. Buttons 50 wide leave gaps of
        // 10, and the fourth ends at 295, before the right arrow begins at 304.
        const eng::Vec2 c{90 + 60 * static_cast<float>(i), kChoicesY};
        // Taken by reference, because the widgets made below are stored back into the slot for
        // CharacterInfo to use.
        PlayerMenuSlot& slot = info->PlayerMenuSlots[i];
        slot.PlayerButton = ui::MakeButton(root, "hero.select." + std::to_string(hero),
                                           {.centre = c, .size = {kChoiceSize, kChoiceSize}, .style = "dark"},
                                           [info, hero] { info->ChangeCgaracter(hero); });
        slot.PlayerButton->disabledReason = Text("UI_hero_choice_locked");
        GameObject* b = slot.PlayerButton->gameObject();
        // Needs heroLooks to be set already. A slot beyond the end of heroLooks keeps the picture
        // it had.
        if (i < info->heroLooks.size()) slot.picture = info->heroLooks[i].body;
        slot.PlayerImage = ui::Picture(b, "Picture", {.centre = c, .size = {38, 38}, .sprite = slot.picture.name});
        slot.PlayerImage->preserveAspect = true;
        slot.lockImage = ui::Picture(b, "Lock", {.centre = c, .size = {26, 26}, .sprite = "art:lock"});
        slot.lockImage->preserveAspect = true;
        // The hero on show, whether he can be selected or not.
        views->selectedMarks[i] =
            ui::Fill(root, "Shown" + std::to_string(hero), {.centre = {c.x, c.y + kChoiceSize * 0.5f + 2}, .size = {34, 3}, .color = palette::title})
                ->gameObject();
    }
}

// The hero in his area, with what he wears around him and his artefacts under him.
void BuildFigure(GameObject* root, CharacterInfo* info, HeroViews* views) {
    ui::Picture(root, "HeroGlow", {.centre = {180, kFigureY}, .size = {250, 230}, .sprite = "ui:glow"});
    GameObject* figure = ui::Node(root, "HeroFigure", {.centre = {180, kFigureY}, .size = {kFigureSize, kFigureSize}});
    info->character = figure->AddComponent<eng::CharacterBody>();
    info->character->breathFor = 3;  // then still, so the idle menu redraws nothing
    // The group sits on the figure alone. The lock and caption are in a separate node beside it,
    // so fading the hero does not fade them.
    info->figureGroup = figure->AddComponent<eng::CanvasGroup>();
    // A locked hero is shown faded, with a lock over him.
    GameObject* locked = ui::Node(root, "HeroLocked", {.centre = {180, kFigureY}, .size = {200, kFigureSize}});
    ui::Picture(locked, "Lock", {.centre = {180, kFigureY - 8}, .size = {44, 44}, .sprite = "art:lock"})->preserveAspect = true;
    ui::Label(locked, "Caption", {.centre = {180, kFigureY + 30}, .size = {120, 22}, .text = Text("UI_hero_locked"),
                                  .fontSize = 16, .color = palette::lightText, .bold = true, .outline = true});
    info->lockedShade = locked;
    // A level bought or a hero freed bursts over him.
    info->upgradePS = UpgradeBurst(root, "UpgradeEffect", 180, kFigureY);

    struct Place {
        const char* id;
        eng::Vec2 centre;
        const char* kind;
    };
    // Paired by index with info->EquipmentSlots() below, so the order here must match the order
    // that call returns; otherwise an item would appear over another kind's picture.
    const std::array<Place, CharacterInfo::kEquipmentSlots> equipment{{
        {"hero.slot.weapon", {kSlotLeftX, kSlotUpperY}, "art:sword"},
        {"hero.slot.shield", {kSlotLeftX, kSlotLowerY}, "art:round-shield"},
        {"hero.slot.helmet", {kSlotRightX, kSlotUpperY}, "art:helmet"},
        {"hero.slot.armour", {kSlotRightX, kSlotLowerY}, "art:armour"},
    }};
    const auto slots = info->EquipmentSlots();
    for (size_t i = 0; i < equipment.size(); ++i) {
        views->slots[i] = MakeSlot(root, equipment[i].id, equipment[i].centre, kSlotSize, equipment[i].kind, slots[i]);
        // This is the same button object that the tutorial's showItemDetail compares its pivot
        // with.
        info->equipmentSlotObjects[i] = views->slots[i].button->gameObject();
    }
    for (size_t i = 0; i < CharacterInfo::kArtefactSlots; ++i) {
        // Centres run 93, 151, 209 and on in steps of 58, so artefact slots 50 wide stand 8 apart.
        const eng::Vec2 c{93 + 58 * static_cast<float>(i), kArtefactsY};
        // The view is stored after the equipment entries, and the address of the artefact slot
        // itself is passed on, not a copy, so Redraw sees later changes.
        SlotView& v = views->slots[CharacterInfo::kEquipmentSlots + i] =
            MakeSlot(root, "hero.artefact." + std::to_string(i + 1), c, kArtefactSize, "art:sparkles", &info->artefactSlots[i]);
        info->artefactSlotObjects[i] = v.button->gameObject();
    }
}

// Name and numbers, the price of the next level and buying it, or unlocking a locked hero.
void BuildNumbers(GameObject* root, CharacterInfo* info) {
    // In hero order, with index 0 for hero 1, like heroLooks and the choices.
    info->heroNames = {"Hero_1_name", "Hero_2_name", "Hero_3_name", "Hero_4_name"};
    info->nameText = ui::Label(root, "HeroName", {.centre = {180, kNameY}, .size = {300, 28}, .fontSize = 20,
                                                  .color = palette::lightText, .bold = true, .outline = true});
    // Makes one of three columns centred 112 apart. At 108 wide they leave 4 between them, and
    // with wrapping off a long number stays on one line.
    auto stat = [&](const char* name, float x) {
        eng::Text* t = ui::Label(root, name, {.centre = {x, kStatsY}, .size = {108, 22}, .fontSize = 15, .bold = true, .outline = true});
        t->wrap = false;
        return t;
    };
    info->levelText = stat("HeroLevel", 68);
    info->strengthText = stat("HeroStrength", 180);
    info->hpText = stat("HeroHP", 292);

    // The button is made without text, since caption, coin and price are separate children laid
    // side by side in its span from 82 to 278. CharacterInfo can then change the price alone.
    info->upgradeButton = ui::MakeButton(root, "hero.upgrade", {.centre = {180, kButtonY}, .size = {196, 44}, .style = "gold"},
                                         [info] { info->Upgrade(); });
    info->upgradeButton->disabledReason = Text("UI_hero_upgrade_needs_gold");
    GameObject* up = info->upgradeButton->gameObject();
    eng::Text* caption = ui::Label(up, "Caption", {.centre = {138, kButtonY - 1}, .size = {100, 26}, .text = Text("UI_hero_upgrade"),
                                                   .fontSize = 17, .color = palette::goldButtonText, .bold = true});
    caption->wrap = false;
    // The sprite name is read from goldPicture now, so that must be set before the panel is built.
    info->priceCurrency = ui::Picture(up, "Coin", {.centre = {206, kButtonY - 1}, .size = {22, 22}, .sprite = info->goldPicture.name});
    info->priceCurrency->preserveAspect = true;
    info->priceText = ui::Label(up, "Price", {.centre = {245, kButtonY - 1}, .size = {52, 26}, .fontSize = 17,
                                              .color = palette::goldButtonText, .bold = true});
    info->priceText->wrap = false;
    info->UpgradeWarning =
        ui::Picture(up, "Badge", {.centre = {272, kButtonY - 20}, .size = {20, 20}, .sprite = "art:exclamation-mark"})->gameObject();
    info->reasonText = ui::Label(root, "UpgradeReason", {.centre = {180, kReasonY}, .size = {300, 20}, .fontSize = 14,
                                                         .color = palette::softText, .outline = true});

    // Laid out like the upgrade button, with the currency picture taken from gemsPicture instead
    // of goldPicture.
    info->unlockButton = ui::MakeButton(root, "hero.unlock", {.centre = {180, kButtonY}, .size = {196, 44}, .style = "blue"},
                                        [info] { info->UnlockCharacter(); });
    GameObject* un = info->unlockButton->gameObject();
    eng::Text* unlockCaption = ui::Label(un, "Caption", {.centre = {138, kButtonY - 1}, .size = {100, 26}, .text = Text("UI_hero_unlock"),
                                                         .fontSize = 17, .bold = true});
    unlockCaption->wrap = false;
    info->unlockCurrencyImage = ui::Picture(un, "Currency", {.centre = {206, kButtonY - 1}, .size = {22, 22}, .sprite = info->gemsPicture.name});
    info->unlockCurrencyImage->preserveAspect = true;
    info->unlockPriceText = ui::Label(un, "Price", {.centre = {245, kButtonY - 1}, .size = {52, 26}, .fontSize = 17, .bold = true});
    info->unlockPriceText->wrap = false;
    info->lockedText = ui::Label(root, "FreedBy", {.centre = {180, kReasonY + 2}, .size = {330, 34}, .fontSize = 13,
                                                   .color = palette::softText, .outline = true});
}

}  // namespace

// Does nothing without a CharacterInfo or its root. Otherwise it sets the looks first, since
// BuildChoices reads them, then builds the parts, and connects the callbacks last.
void BuildHeroPanel(GameSceneParts&) {
    CharacterInfo* info = CharacterInfo::instance;
    if (!info || !info->root) return;
    GameObject* root = info->root;
    info->heroLooks = {{{"art:fencer"}, {"art:hero-sword"}}, {{"art:elf"}, {"art:hero-bow"}},
                       {{"art:mage"}, {"art:hero-wand"}}, {{"art:ninja"}, {"art:hero-knife"}}};
    // The card behind the panel's numbers, which the first hint keeps clear of.
    ui::Picture(root, "HeroPanel", {.centre = {180, 187}, .size = {336, 56}, .sprite = "ui:bar"})->SetAlpha(0.85f);
    // Lives on the panel's root, so it is destroyed along with the panel and its OnDestroy then
    // releases the callbacks.
    auto* views = root->AddComponent<HeroViews>();
    views->info = info;
    BuildChoices(root, info, views);
    BuildFigure(root, info, views);
    BuildNumbers(root, info);
    // Assigned after all parts exist, because Redraw uses a built slot's button, pictures and text
    // without checking them. Nothing is drawn here; the first Redraw waits for the first call of
    // changed.
    info->changed = [views] { views->Redraw(); };
    info->Tutorial = Tutorial::instance;
    if (Tutorial* t = Tutorial::instance) {
        // Takes the same path as a tap on a hero choice.
        t->changeCharacter = [info](int hero) { info->ChangeCgaracter(hero); };
        // Finds the slot by the identity of its button object. A pivot that is not one of the slot
        // buttons matches nothing and opens nothing.
        t->showItemDetail = [views](GameObject* pivot) {
            for (SlotView& v : views->slots)
                if (v.button && v.button->gameObject() == pivot) v.slot->ShowItemDetail();
        };
    }
}

}  // namespace korvun
