// The bag window and the item and artefact detail windows over the main menu.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/input/ScrollView.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/anim/ParticleController.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Artefact.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemDetail.h"
#include "game/economy/NewEquipmentFound.h"
#include "game/core/ObjectLinks.h"
#include "game/economy/Treasure.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

using eng::GameObject;

constexpr float kGridTop = 112;  // canvas y of the grid's top edge
// The grid runs from y 112 to 598, so its centre is at 355; local positions inside it are measured
// from there.
constexpr float kGridHeight = 486;
// Rows drawn closer than the grid's own spacing, so the starting kit fits without scrolling.
constexpr float kRowScale = 0.8f;
// The grid's positions, scaled, put the first row's centre 48 below the top and 16 more under
// each label: lifted this much, the artefact tab's first row, which has no label, shows whole.
constexpr float kSlotLift = 8;
// Lifts a category label in the same way. A label at grid position -100 gets local y 243 + 58 - 80
// = 221, which is 22 below the grid's top edge.
constexpr float kLabelLift = 58;
constexpr float kListEntry = 64;  // an entry of the detail's row of same-kind items
// Entry and gap together give a step of 74 from one entry's centre to the next.
constexpr float kListGap = 10;

// The button is the parent of the other parts, so placing or hiding it places or hides the whole
// slot.
struct SlotView {
    eng::Button* button = nullptr;
    eng::Image* picture = nullptr;
    eng::Image* frame = nullptr;
    eng::Image* badge = nullptr;
    eng::Image* lock = nullptr;
    eng::Text* amount = nullptr;
    eng::Text* name = nullptr;
};

// One entry of the detail's row of same-kind items.
struct ListView {
    eng::Button* button = nullptr;
    eng::Image* picture = nullptr;
    eng::Image* selected = nullptr;
    eng::Image* equippedFrame = nullptr;
    eng::Text* equipped = nullptr;
};

// What the windows show, redrawn from the bag and the detail after each change; it lives on
// the bag's root, so the controllers' redraw calls never outlive it.
struct BagViews : eng::Component {
    MenuWindow* inventory = nullptr;
    MenuWindow* item = nullptr;
    MenuWindow* artefact = nullptr;
    eng::Text* title = nullptr;
    std::vector<eng::Button*> tabs;
    eng::GameObject* gridContent = nullptr;
    eng::ScrollView* scroll = nullptr;
    // The layoutRevision last drawn; it tells a refilled grid from a mere change in the slots'
    // contents.
    uint32_t layoutSeen = 0;
    eng::Text* emptyText = nullptr;
    // Grows to the largest number of slots shown so far and never shrinks; views not needed at the
    // moment are hidden.
    std::vector<SlotView> slots;
    std::vector<eng::Text*> labels;
    eng::Image *itemPicture = nullptr, *itemGem = nullptr, *itemMaterialPicture = nullptr;
    eng::Text *itemName = nullptr, *itemLevel = nullptr, *itemClass = nullptr, *itemPower = nullptr,
              *itemBonus = nullptr, *itemMaterial = nullptr;
    eng::Button *upgrade = nullptr, *equip = nullptr;
    eng::ScrollView* list = nullptr;
    std::vector<ListView> listEntries;
    eng::Image *artefactPicture = nullptr, *artefactMaterialPicture = nullptr;
    eng::Text *artefactName = nullptr, *artefactLevel = nullptr, *artefactDescription = nullptr,
              *artefactRequired = nullptr, *artefactSlotsCaption = nullptr;
    eng::Button *artefactUpgrade = nullptr, *artefactEquipButton = nullptr;
    float requiredX = 0;  // the artefact's requirement line, beside its picture
    // Index n stands for artefact slot n + 1, as the slots are numbered from 1.
    std::vector<eng::Button*> artefactEquip;
    // Stays null, like the three pointers after it, when the scene has no NewEquipmentFound;
    // RedrawFound is then never connected.
    MenuWindow* found = nullptr;
    eng::Image* foundPicture = nullptr;
    eng::Text* foundText = nullptr;
    eng::Button* foundEquip = nullptr;

protected:
    // The three callbacks hold a raw pointer to this component, so they are cleared before it
    // goes. Each owner is checked first, as it may already have been destroyed.
    void OnDestroy() override {
        if (InventoryManager::instance) InventoryManager::instance->changed = nullptr;
        if (ItemDetail::instance) ItemDetail::instance->changed = nullptr;
        if (ObjectLinks::instance && ObjectLinks::instance->newEquipmentFound)
            ObjectLinks::instance->newEquipmentFound->changed = nullptr;
    }
};

// Leaves an object alone when it is already in the wanted state, so the redraws can call this
// freely without switching objects off and on again. Null is accepted.
void Show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// A button that cannot be taken now is drawn greyed, its picture drained of colour (the window's
// fade sets only alpha), and says why when it has a reason.
void SetUsable(eng::Button* b, bool on, const std::string& reason = {}, eng::Color label = palette::white) {
    // A usable button loses its reason, so an old refusal text cannot linger. The label colour
    // must be passed again on each call, because greying overwrote it: the gold buttons pass
    // goldButtonText, while the others take the default white.
    b->interactable = on;
    b->disabledReason = on ? std::string() : reason;
    if (b->targetGraphic) b->targetGraphic->SetColor(on ? palette::white : palette::disabledButton);
    if (eng::Text* t = ui::ButtonLabel(b)) t->SetColor(on ? label : palette::disabledText);
}

// A null or empty sprite hides the image instead of leaving the previous picture on show, so
// callers can pass whatever they have.
void SetPicture(eng::Image* image, const eng::Sprite* sprite) {
    const bool on = sprite && !sprite->empty();
    Show(image->gameObject(), on);
    if (on) image->SetSprite(*sprite);
}

// Gives the address of the sprite inside the treasure, so the result is valid only as long as the
// treasure. Null passes through, and SetPicture then hides the image.
const eng::Sprite* SpriteOf(const Treasure* t) { return t ? &t->treasureSprite : nullptr; }

// A centred text line of the detail windows, created empty; RedrawDetail writes its text.
eng::Text* Line(GameObject* panel, const char* name, float y, float size = 16) {
    return ui::Label(panel, name, {.centre = {180, y}, .size = {300, 26}, .fontSize = size, .color = palette::lightText});
}

// A slot of the grid, made when the bag first needs that many.
SlotView MakeSlot(GameObject* content, size_t i) {
    // The index counts from 0 but the button's id from 1, so the first slot is "inventory.slot.1".
    // The position given here is provisional, since RedrawInventory places the button after each
    // change. The children's centres are canvas coordinates around that same provisional spot and
    // move with the button.
    SlotView s;
    const std::string id = "inventory.slot." + std::to_string(i + 1);
    s.button = ui::MakeButton(content, id, {.centre = {180, kGridTop + 40}, .size = {88, 72}, .style = "dark", .fontSize = 12},
                              [i] {
                                  InventoryManager* m = InventoryManager::instance;
                                  if (m && i < m->slots.size() && m->slots[i].visible) m->slots[i].ShowItemDetail();
                              });
    GameObject* b = s.button->gameObject();
    s.frame = ui::Fill(b, "Equipped", {.centre = {180, kGridTop + 40}, .size = {88, 72}, .color = palette::title.WithAlpha(0.35f)});
    s.picture = ui::Picture(b, "Picture", {.centre = {180, kGridTop + 32}, .size = {44, 44}});
    s.picture->preserveAspect = true;
    s.lock = ui::Picture(b, "Locked", {.centre = {180, kGridTop + 38}, .size = {30, 30}, .sprite = "art:lock",
                                       .tint = palette::white.WithAlpha(0.55f)});
    s.lock->preserveAspect = true;
    s.name = ui::Label(b, "Name", {.centre = {180, kGridTop + 64}, .size = {84, 16}, .fontSize = 12, .color = palette::lightText});
    s.amount = ui::Label(b, "Amount", {.centre = {180, kGridTop + 64}, .size = {84, 16}, .fontSize = 13, .color = palette::lightText,
                                       .bold = true});
    // Sits in the top right corner: its centre is 36 right of and 28 above the button's centre, so
    // the 12 by 12 square ends 2 short of both edges.
    s.badge = ui::Fill(b, "Badge", {.centre = {216, kGridTop + 12}, .size = {12, 12}, .color = palette::hpText});
    // Hidden until RedrawInventory finds a slot for it to show.
    b->SetActive(false);
    return s;
}

// Runs through the bag's changed callback and brings the whole window into line with the
// InventoryManager. It reads the manager's state and changes nothing in it, so an extra call does
// no harm.
void RedrawInventory(BagViews& v) {
    InventoryManager* inv = InventoryManager::instance;
    if (!inv) return;
    // The manager's flag is the wish and the window's the present state; acting only when they
    // differ keeps an ordinary redraw from opening an open window again.
    if (inv->isOpen != v.inventory->isOpen()) {
        if (inv->isOpen)
            v.inventory->Show(0);
        else
            v.inventory->Hide(0);
    }
    // On the artefact tab titleKey already holds the words to show, so it is not looked up in the
    // texts; the tab's own caption is treated the same way.
    v.title->SetText(inv->shownAgenda == ShownAgenda::artefact ? inv->titleKey : eng::Localisation::Get(inv->titleKey));
    for (size_t n = 0; n < v.tabs.size(); ++n) {
        eng::Button* t = v.tabs[n];
        // While the tabs are locked, the current one keeps full opacity and the others drop to
        // half.
        t->interactable = inv->tabsInteractable;
        // The tab shown stands out.
        const bool current = static_cast<int32_t>(n + 1) == inv->lastShown;
        t->targetGraphic->SetSprite({current ? "ui:button_blue" : "ui:button_dark"});
        t->targetGraphic->SetColor(palette::white.WithAlpha(inv->tabsInteractable || current ? 1.0f : 0.5f));
    }
    for (size_t i = 0; i < v.labels.size(); ++i) {
        // Labels are made once, four of them, when the window is built; those without a category
        // are hidden.
        const bool on = i < inv->categoryLabels.size();
        Show(v.labels[i]->gameObject(), on);
        if (!on) continue;
        v.labels[i]->SetText(eng::Localisation::Get(inv->categoryLabels[i].key));
        // Grid positions run down from the grid's top edge; local ones up from its centre.
        v.labels[i]->gameObject()->SetLocalPosition({-60, kGridHeight * 0.5f + kLabelLift + kRowScale * inv->categoryLabels[i].position.y, 0});
    }
    // Views are added until there is one for each visible slot, never removed. With 12 views and 9
    // visible slots, the last three are hidden by the loop below.
    const auto shown = inv->VisibleSlots();
    while (v.slots.size() < shown.size()) v.slots.push_back(MakeSlot(v.gridContent, v.slots.size()));
    for (size_t i = 0; i < v.slots.size(); ++i) {
        SlotView& s = v.slots[i];
        const InventorySlot* slot = i < shown.size() ? shown[i] : nullptr;
        Show(s.button->gameObject(), slot != nullptr);
        if (!slot) continue;
        // Slot positions count down from the top edge, local ones up from the centre. A slot at y
        // -60 gets 243 + 8 - 48 = 203, so its centre is 40 below the top edge and its 72 high
        // button begins 4 below it.
        s.button->gameObject()->SetLocalPosition({slot->position.x, kGridHeight * 0.5f + kSlotLift + kRowScale * slot->position.y, 0});
        s.button->interactable = slot->interactable;
        // Equipment comes first, then an artefact in a slot that is not marked empty, then a
        // treasure. If none applies the sprite stays null and SetPicture hides the picture.
        const eng::Sprite* sprite = nullptr;
        if (slot->equipment) sprite = &slot->equipment->EquipmentSprite;
        else if (slot->artefact && !slot->empty) sprite = &slot->artefact->artefaktSprite;
        else if (slot->treasure) sprite = &slot->treasure->treasureSprite;
        SetPicture(s.picture, sprite);
        Show(s.lock->gameObject(), slot->notAvailable);
        s.name->SetText(slot->name);
        Show(s.name->gameObject(), !slot->name.empty());
        // A named treasure keeps its count in the top corner, an item its level at the bottom.
        s.amount->SetText(slot->amountText);
        // Both the alignment and the position are set on each redraw, because a view may show a
        // nameless treasure now and a named item after the next change. Local y runs up: -24 is
        // near the bottom, 22 near the top.
        s.amount->halign = slot->name.empty() ? eng::HAlign::Center : eng::HAlign::Right;
        s.amount->gameObject()->SetLocalPosition(slot->name.empty() ? eng::Vec3{0, -24, 0} : eng::Vec3{-6, 22, 0});
        Show(s.frame->gameObject(), slot->equipped);
        Show(s.badge->gameObject(), slot->warning);
    }
    // The key doubles as the flag: an empty key means there is no message to show.
    Show(v.emptyText->gameObject(), !inv->emptyTextKey.empty());
    if (!inv->emptyTextKey.empty()) v.emptyText->SetText(eng::Localisation::Get(inv->emptyTextKey));
    // The scroll position is touched only after a refill, so a redraw for another reason, such as
    // a changed amount, leaves the player where they had scrolled to.
    if (v.layoutSeen != inv->layoutRevision) {
        // A refilled grid starts at its top.
        v.layoutSeen = inv->layoutRevision;
        // The height is scaled like the row positions, or the grid would scroll past its last row:
        // a height of 1000 becomes 800.
        v.scroll->SetContentHeight(kRowScale * inv->contentHeight);
        v.scroll->ScrollTo(0);
    }
}

// Lays out the row of same-kind items in the item window. RedrawDetail calls it only while that
// window is shown with an item in it.
void RedrawList(BagViews& v, ItemDetail& d) {
    size_t shown = 0;
    // A short row stands in the middle; a long one starts at the left edge and scrolls.
    const float width = v.list->gameObject()->size().x;
    // Centre of the first entry, measured from the row's middle. In a row 280 wide, content of 138
    // (two entries and a gap) gives -140 + 71 + 32 = -37, and the second entry follows at 37.
    // Content wider than the row gives -108, so the first entry touches the left edge.
    const float first = -width * 0.5f + std::max(0.0f, (width - d.contentWidth) * 0.5f) + kListEntry * 0.5f;
    for (size_t i = 0; i < v.listEntries.size(); ++i) {
        ListView& e = v.listEntries[i];
        const EquipmentMenuSlot* slot = i < d.EquipmentMenuSlots.size() ? &d.EquipmentMenuSlots[i] : nullptr;
        // The equipment must be checked here, because the lines below read its sprite.
        const bool on = slot && slot->visible && slot->equipment;
        Show(e.button->gameObject(), on);
        if (!on) continue;
        // Counts the entries shown, not the index, so a hidden entry leaves no gap: the third one
        // shown stands 148 right of the first, whatever was skipped.
        e.button->gameObject()->SetLocalPosition({first + static_cast<float>(shown) * (kListEntry + kListGap), 0, 0});
        ++shown;
        e.button->interactable = slot->interactable;
        SetPicture(e.picture, &slot->equipment->EquipmentSprite);
        Show(e.equippedFrame->gameObject(), slot->equippedMark);
        Show(e.equipped->gameObject(), slot->equippedMark);
        // Compares addresses: the mark goes to the entry holding the very item the window
        // describes.
        Show(e.selected->gameObject(), slot->equipment == d.equipment);
    }
    // The row scrolls sideways, so the length given to SetContentHeight is here a width.
    v.list->SetContentHeight(d.contentWidth);
}

// Runs through the detail's changed callback and serves both the item and the artefact window.
// Most texts arrive ready-made from ItemDetail; what is decided here is which window is open and
// which buttons can be used.
void RedrawDetail(BagViews& v) {
    ItemDetail* d = ItemDetail::instance;
    if (!d) return;
    // Shows or hides a window only when its state differs from the one wanted, so redrawing an
    // open window does not open it again.
    auto open = [](MenuWindow* w, bool on) {
        if (on != w->isOpen()) {
            if (on)
                w->Show(0);
            else
                w->Hide(0);
        }
    };
    // Must be read before the window is opened below. The row returns to its start only on the
    // redraw that opens the window; picking another item while it is open leaves the row where it
    // was scrolled.
    const bool itemWasOpen = v.item->isOpen();
    open(v.item, d->itemDetailShown);
    open(v.artefact, d->artefactDetailShown);
    // A shown window without an item keeps its earlier contents, because everything below reads
    // the item.
    if (d->itemDetailShown && d->equipment) {
        if (!itemWasOpen) v.list->ScrollTo(0);
        v.itemPicture->SetSprite(d->equipment->EquipmentSprite);
        SetPicture(v.itemGem, SpriteOf(d->equipment->gem));
        SetPicture(v.itemMaterialPicture, SpriteOf(d->equipment->material));
        v.itemName->SetText(d->equipName);
        v.itemLevel->SetText(d->equipLevelText);
        v.itemClass->SetText(d->equipClassText);
        v.itemPower->SetText(d->powerText);
        v.itemBonus->SetText(d->bonusToArtefacts);
        Show(v.itemBonus->gameObject(), d->bonusToArtefactsShown);
        v.itemMaterial->SetText(d->materialText);
        // Short of material the button says so; during an upgrade it only waits.
        SetUsable(v.upgrade, d->upgradeInteractable,
                  d->upgrading() ? std::string() : eng::Localisation::Get("UI_upgrade_needs_material"), palette::goldButtonText);
        SetUsable(v.equip, d->equipInteractable);
        ui::ButtonLabel(v.equip)->SetText(d->equippedText);
        // The close button follows the detail's own flag, so the detail can hold the window open;
        // a window without such a button is accepted.
        if (v.item->closeButton) v.item->closeButton->interactable = d->closeInteractable;
        RedrawList(v, *d);
    }
    if (d->artefactDetailShown && d->artefact) {
        v.artefactPicture->SetSprite(d->artefact->artefaktSprite);
        v.artefactName->SetText(d->artefactName);
        v.artefactLevel->SetText(d->artefactLevelText);
        v.artefactDescription->SetText(d->artefactDescription);
        // At the highest level the line says so instead of naming a cost, and the material's
        // picture goes too.
        v.artefactRequired->SetText(d->maxxed ? eng::Localisation::Get("UI_maxxed") : d->artefactRequiredGold);
        SetPicture(v.artefactMaterialPicture, d->maxxed ? nullptr : SpriteOf(d->materialForArtefact));
        // Without the picture beside it the line stands in the middle.
        const eng::Vec3 at = v.artefactRequired->gameObject()->localPosition();
        // The line was built at x 200, 20 right of the middle at 180, so -20 centres it. The shift
        // is taken from the stored requiredX, not from the present position, or each redraw would
        // push the line further left.
        v.artefactRequired->gameObject()->SetLocalPosition({v.requiredX + (d->maxxed ? -20.0f : 0.0f), at.y, at.z});
        SetUsable(v.artefactUpgrade, d->artefactUpgradeInteractable,
                  d->upgrading() || d->maxxed ? std::string() : eng::Localisation::Get("UI_upgrade_needs_material"),
                  palette::goldButtonText);
        ui::ButtonLabel(v.artefactEquipButton)->SetText(d->artefactEquipText);
        // The upgrade is checked here besides the detail's own flag, so an artefact cannot be
        // equipped or taken off through this button while it is being upgraded.
        SetUsable(v.artefactEquipButton, d->artefactEquipInteractable && !d->upgrading());
        // Choosing for one slot offers that slot only, through the button above.
        const bool choosing = d->slot && d->slot->artefactSlotForSelection;
        Show(v.artefactSlotsCaption->gameObject(), !choosing);
        for (size_t n = 0; n < v.artefactEquip.size(); ++n) {
            eng::Button* b = v.artefactEquip[n];
            Show(b->gameObject(), !choosing);
            // Gold marks the slot that already holds this artefact; the label colour changes along
            // with the sprite so that the two match.
            const bool here = InventoryManager::ArtefactInSlot(static_cast<int32_t>(n + 1)) == d->artefact;
            b->targetGraphic->SetSprite({here ? "ui:button_gold" : "ui:button_blue"});
            SetUsable(b, !d->upgrading(), {}, here ? palette::goldButtonText : palette::white);
        }
        if (v.artefact->closeButton) v.artefact->closeButton->interactable = d->closeInteractable;
    }
}

// Runs through the changed callback of NewEquipmentFound, which is connected only when the window
// was built, so v.found needs no check here.
void RedrawFound(BagViews& v, const NewEquipmentFound& f) {
    if (f.shown != v.found->isOpen()) {
        if (f.shown)
            v.found->Show(0.3f);
        else
            v.found->Hide(0.55f);
    }
    // Without an item the last picture stays in place.
    if (f.equipment) v.foundPicture->SetSprite(f.equipment->EquipmentSprite);
    v.foundText->SetText(f.messageText);
    // An item that went straight into an empty slot says it is worn.
    const bool worn = f.equipment && EquipmentManager::instance && EquipmentManager::instance->IsEquipped(f.equipment);
    // Being worn changes only the caption; whether the button can be pressed is decided by
    // equipInteractable alone.
    ui::ButtonLabel(v.foundEquip)->SetText(eng::Localisation::Get(worn ? "UI_equipped" : "UI_equip"));
    SetUsable(v.foundEquip, f.equipInteractable, {}, palette::white);
}

// Makes the frame of the bag window and leaves it empty: slots are added by RedrawInventory when
// they are needed, and the labels and the message start hidden. The close handler asks the
// InventoryManager to hide the bag, and the window follows on the redraw.
void BuildInventoryWindow(GameObject* root, BagViews* v) {
    v->inventory = ui::MakeWindow(root, "inventory", {.size = {352, 600}},
                                  {.onClose = [] { if (InventoryManager::instance) InventoryManager::instance->HideInventory(); }});
    GameObject* panel = v->inventory->content;
    v->title = ui::Label(panel, "Title", {.centre = {180, 52}, .size = {260, 30}, .fontSize = 22, .color = palette::title, .bold = true});
    // The tabs are numbered from 1, as ShowInventoryAgenda and lastShown count them. Their centres
    // fall at x 70, 180 and 290, which leaves 6 between buttons 104 wide.
    const char* tabNames[] = {"UI_equipment", "Artefacts", "UI_material"};
    for (int n = 1; n <= 3; ++n)
        v->tabs.push_back(ui::MakeButton(panel, "inventory.tab." + std::to_string(n),
                                         {.centre = {70.0f + 110.0f * static_cast<float>(n - 1), 90}, .size = {104, 36},
                                          .text = n == 2 ? std::string(tabNames[1]) : eng::Localisation::Get(tabNames[n - 1]),
                                          .style = "dark", .fontSize = 14},
                                         [n] { if (InventoryManager::instance) InventoryManager::instance->ShowInventoryAgenda(n); }));
    GameObject* grid = ui::Node(panel, "Grid", {.centre = {180, kGridTop + kGridHeight * 0.5f}, .size = {340, kGridHeight}});
    // Rows scrolled beyond the grid's edges are cut off and do not run over the tabs.
    grid->clipChildren = true;
    // Presses between the slots drag the grid too.
    ui::Fill(grid, "DragArea", {.centre = {180, kGridTop + kGridHeight * 0.5f}, .size = {340, kGridHeight}, .color = palette::clear})
        ->raycastTarget = true;
    // Same centre and size as the grid, so local positions inside it start from the grid's middle,
    // as RedrawInventory assumes when it adds half of kGridHeight.
    v->gridContent = ui::Node(grid, "Content", {.centre = {180, kGridTop + kGridHeight * 0.5f}, .size = {340, kGridHeight}});
    // The scroll view belongs to the clipped frame and moves the content node inside it; slots and
    // labels therefore have to be children of the content.
    v->scroll = grid->AddComponent<eng::ScrollView>();
    v->scroll->id = "inventory.grid";
    v->scroll->SetContent(v->gridContent);
    for (int i = 0; i < 4; ++i) {
        eng::Text* l = ui::Label(v->gridContent, "Label" + std::to_string(i),
                                 {.centre = {180, kGridTop}, .size = {200, 20}, .fontSize = 14, .color = palette::title,
                                  .align = eng::HAlign::Left});
        l->gameObject()->SetActive(false);
        v->labels.push_back(l);
    }
    // A child of the grid, not of the content, so the message stays put whatever the scroll
    // position.
    v->emptyText = ui::Label(grid, "EmptyText", {.centre = {180, kGridTop + 120}, .size = {280, 90}, .fontSize = 16,
                                                  .color = palette::softText});
    v->emptyText->gameObject()->SetActive(false);
    ui::FadeWithPanel(v->inventory);
}

// Builds the item window and also gives the detail what it needs from the view: the burst it plays
// on an upgrade and the width of a list entry. The texts stay empty until RedrawDetail fills them.
void BuildItemWindow(GameObject* root, BagViews* v, ItemDetail* detail) {
    v->item = ui::MakeWindow(root, "itemDetail", {.size = {320, 520}},
                             {.onClose = [] { if (ItemDetail::instance) ItemDetail::instance->HideItemDetail(); }});
    GameObject* panel = v->item->content;
    v->itemPicture = ui::Picture(panel, "Picture", {.centre = {180, 130}, .size = {80, 80}});
    v->itemPicture->preserveAspect = true;
    v->itemGem = ui::Picture(panel, "Gem", {.centre = {228, 156}, .size = {28, 28}});
    v->itemGem->preserveAspect = true;
    // Centred on the item's picture, so the two positions must be changed together.
    detail->upgradeEffect = UpgradeBurst(panel, "UpgradeEffect", 180, 130);
    v->itemName = ui::Label(panel, "Name", {.centre = {180, 188}, .size = {280, 28}, .fontSize = 20, .color = palette::title, .bold = true});
    v->itemLevel = Line(panel, "Level", 220);
    v->itemClass = Line(panel, "Class", 246);
    v->itemPower = Line(panel, "Power", 272);
    v->itemBonus = Line(panel, "Bonus", 298);
    // The material's picture just before the line that names its count.
    v->itemMaterial = ui::Label(panel, "Material", {.centre = {200, 328}, .size = {240, 26}, .fontSize = 16, .color = palette::lightText});
    v->itemMaterialPicture = ui::Picture(panel, "MaterialPicture", {.centre = {110, 328}, .size = {26, 26}});
    v->itemMaterialPicture->preserveAspect = true;

    // The hero's other items of that kind, to look at and wear.
    GameObject* row = ui::Node(panel, "List", {.centre = {180, 394}, .size = {280, kListEntry}});
    row->clipChildren = true;
    ui::Fill(row, "DragArea", {.centre = {180, 394}, .size = {280, kListEntry}, .color = palette::clear})->raycastTarget = true;
    GameObject* content = ui::Node(row, "Content", {.centre = {180, 394}, .size = {280, kListEntry}});
    v->list = row->AddComponent<eng::ScrollView>();
    v->list->id = "item.list";
    // Set so that the row scrolls sideways; its content length is then measured along x.
    v->list->horizontal = true;
    v->list->SetContent(content);
    detail->listSlotWidth = kListEntry;  // the row's width follows the entries drawn
    const std::string equippedWord = eng::Localisation::Get("UI_equipped");
    // One entry is made for each slot the detail has at this moment, so those slots must exist
    // before the bag is built. RedrawList later shows or hides these entries but adds none.
    for (size_t i = 0; i < detail->EquipmentMenuSlots.size(); ++i) {
        // Starts at the row's left edge, x 40, so the first centres are 72, 146 and 220.
        // RedrawList replaces them once it knows which entries are shown.
        const float x = 40 + kListEntry * 0.5f + static_cast<float>(i) * (kListEntry + kListGap);
        ListView e;
        e.button = ui::MakeButton(content, "item.list." + std::to_string(i + 1), {.centre = {x, 394}, .size = {kListEntry, kListEntry}, .style = "dark"},
                                  [i] {
                                      // The detail is looked up at the press, and the index
                                      // checked again, instead of keeping a pointer into the
                                      // slots.
                                      ItemDetail* d = ItemDetail::instance;
                                      if (!d || i >= d->EquipmentMenuSlots.size()) return;
                                      if (SoundManager::instance) SoundManager::instance->PlayUITapSound();
                                      d->EquipmentMenuSlots[i].SlotClicked();
                                  });
        GameObject* b = e.button->gameObject();
        e.equippedFrame = ui::Fill(b, "Equipped", {.centre = {x, 394}, .size = {kListEntry, kListEntry}, .color = palette::title.WithAlpha(0.3f)});
        // A strip 4 high along the bottom edge: its centre is at 424, so it ends at 426, exactly
        // where the entry does.
        e.selected = ui::Fill(b, "Selected", {.centre = {x, 394 + kListEntry * 0.5f - 2}, .size = {kListEntry - 8, 4}, .color = palette::title});
        e.picture = ui::Picture(b, "Picture", {.centre = {x, 388}, .size = {38, 38}});
        e.picture->preserveAspect = true;
        e.equipped = ui::Label(b, "EquippedText", {.centre = {x, 414}, .size = {kListEntry - 4, 14}, .text = equippedWord,
                                                    .fontSize = 10, .color = palette::title, .bold = true});
        b->SetActive(false);
        v->listEntries.push_back(e);
    }
    v->upgrade = ui::MakeButton(panel, "item.upgrade", {.centre = {110, 470}, .size = {120, 44}, .text = eng::Localisation::Get("UI_upgrade"), .fontSize = 16},
                                [] { if (ItemDetail::instance) ItemDetail::instance->UpgradeEquipment(); });
    // A refused press is answered with the locked sound, alongside the reason set by SetUsable.
    v->upgrade->onRefused = [] { if (SoundManager::instance) SoundManager::instance->PlaySoundLocationLocked(); };
    v->equip = ui::MakeButton(panel, "item.equip", {.centre = {250, 470}, .size = {120, 44}, .text = eng::Localisation::Get("UI_equip"), .style = "blue", .fontSize = 16},
                              [] { if (ItemDetail::instance) ItemDetail::instance->Equip(); });
    ui::FadeWithPanel(v->item);
}

// Builds the artefact window on the same plan as the item window. Both close through
// HideItemDetail, since one ItemDetail stands behind the two of them.
void BuildArtefactWindow(GameObject* root, BagViews* v, ItemDetail* detail) {
    v->artefact = ui::MakeWindow(root, "artefactDetail", {.size = {320, 520}},
                                 {.onClose = [] { if (ItemDetail::instance) ItemDetail::instance->HideItemDetail(); }});
    GameObject* panel = v->artefact->content;
    v->artefactPicture = ui::Picture(panel, "Picture", {.centre = {180, 126}, .size = {72, 72}});
    v->artefactPicture->preserveAspect = true;
    detail->artefactUpgradeEffect = UpgradeBurst(panel, "UpgradeEffect", 180, 126);
    v->artefactName = ui::Label(panel, "Name", {.centre = {180, 184}, .size = {280, 28}, .fontSize = 20, .color = palette::title, .bold = true});
    v->artefactLevel = Line(panel, "Level", 214);
    v->artefactDescription = ui::Label(panel, "Description", {.centre = {180, 262}, .size = {280, 64}, .fontSize = 14, .color = palette::softText});
    v->artefactRequired = ui::Label(panel, "Required", {.centre = {200, 310}, .size = {240, 26}, .fontSize = 16, .color = palette::lightText});
    // Taken once, before any redraw has moved the line, so that RedrawDetail has a fixed point to
    // shift from.
    v->requiredX = v->artefactRequired->gameObject()->localPosition().x;
    v->artefactMaterialPicture = ui::Picture(panel, "MaterialPicture", {.centre = {110, 310}, .size = {26, 26}});
    v->artefactMaterialPicture->preserveAspect = true;
    v->artefactUpgrade = ui::MakeButton(panel, "artefact.upgrade", {.centre = {110, 358}, .size = {120, 44}, .text = eng::Localisation::Get("UI_upgrade"), .fontSize = 16},
                                        [] { if (ItemDetail::instance) ItemDetail::instance->UpgradeArtefact(); });
    v->artefactUpgrade->onRefused = [] { if (SoundManager::instance) SoundManager::instance->PlaySoundLocationLocked(); };
    // Has no caption here, because its wording depends on the artefact's state; RedrawDetail sets
    // it from artefactEquipText.
    v->artefactEquipButton = ui::MakeButton(panel, "artefact.equip", {.centre = {250, 358}, .size = {120, 44}, .style = "blue", .fontSize = 16},
                                            [] { if (ItemDetail::instance) ItemDetail::instance->ArtefactEquipButton(); });
    v->artefactSlotsCaption = ui::Label(panel, "SlotsCaption", {.centre = {180, 408}, .size = {280, 22}, .text = eng::Localisation::Get("UI_artefact_slots"),
                                                                 .fontSize = 14, .color = palette::softText});
    // One button for each of the four artefact slots, numbered from 1 as EquipArtefact and
    // ArtefactInSlot expect. The centres are at x 66, 142, 218 and 294, with gaps of 12.
    for (int n = 1; n <= 4; ++n)
        v->artefactEquip.push_back(ui::MakeButton(panel, "artefact.equip." + std::to_string(n),
                                                  {.centre = {66.0f + 76.0f * static_cast<float>(n - 1), 446}, .size = {64, 44},
                                                   .text = std::to_string(n), .style = "blue", .fontSize = 18},
                                                  [n] {
                                                      ItemDetail* d = ItemDetail::instance;
                                                      // EquipArtefact stands before the sound check on
                                                      // purpose: the artefact is equipped even when there
                                                      // is no SoundManager, and the sound plays only if
                                                      // equipping succeeded.
                                                      if (d && d->EquipArtefact(n) && SoundManager::instance)
                                                          SoundManager::instance->PlaySoundEquip();
                                                  }));
    ui::FadeWithPanel(v->artefact);
}

}  // namespace

// Needs the InventoryManager and the ItemDetail to exist already, so it has to run after the
// controllers are made. If either or the scene is missing, it logs an error and builds nothing,
// leaving the callbacks unset.
void BuildBag(GameSceneParts& parts) {
    InventoryManager* inv = InventoryManager::instance;
    ItemDetail* detail = ItemDetail::instance;
    if (!inv || !detail || !parts.scene) {
        eng::Log::Error("bag: the scene has no inventory or item detail; the bag is not built");
        return;
    }
    GameObject* root = parts.scene->CreateRoot("Bag");
    // Above the in-dungeon display at 10 and below the found-item window at 27.
    root->sortOrder = 14;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    auto* v = root->AddComponent<BagViews>();
    BuildInventoryWindow(root, v);
    BuildItemWindow(root, v, detail);
    BuildArtefactWindow(root, v, detail);

    // The window announcing a found item.
    NewEquipmentFound* found = ObjectLinks::instance ? ObjectLinks::instance->newEquipmentFound : nullptr;
    // The scene may have no NewEquipmentFound; the bag then works without this window.
    if (found) {
        // Over the chest screen that hands the item out.
        GameObject* foundRoot = parts.scene->CreateRoot("NewEquipmentFound");
        // Order belongs to a root, so this window needs one of its own to stand higher than the
        // bag. Its views are still kept in the bag's BagViews.
        foundRoot->sortOrder = 27;
        foundRoot->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
        v->found = ui::MakeWindow(foundRoot, "newEquipmentFound", {.size = {300, 300}},
                                  {.onClose = [found] { found->Hide(); }});
        GameObject* panel = v->found->content;
        ui::Label(panel, "Title", {.centre = {180, 206}, .size = {260, 30}, .text = eng::Localisation::Get("UI_new"),
                                   .fontSize = 22, .color = palette::title, .bold = true});
        v->foundPicture = ui::Picture(panel, "Picture", {.centre = {180, 274}, .size = {80, 80}});
        v->foundPicture->preserveAspect = true;
        found->itemEffect = UpgradeBurst(panel, "FoundEffect", 180, 274);
        v->foundText = ui::Label(panel, "Text", {.centre = {180, 338}, .size = {260, 30}, .fontSize = 18, .color = palette::lightText});
        v->foundEquip = ui::MakeButton(panel, "newEquipment.equip", {.centre = {180, 408}, .size = {150, 44}, .text = eng::Localisation::Get("UI_equip"), .style = "blue", .fontSize = 16},
                                       [found] { found->Equip(); });
        ui::FadeWithPanel(v->found);
        // Holds the raw pointer v, which is why BagViews clears this callback when it is
        // destroyed.
        found->changed = [v, found] { RedrawFound(*v, *found); };
    }
    // Connected last, after all windows are built: the redraws use the views without checking them
    // for null, so an earlier change notice would reach pointers not yet set.
    inv->changed = [v] { RedrawInventory(*v); };
    detail->changed = [v] { RedrawDetail(*v); };
}

// A golden burst over an upgraded picture; the detail waits for it to end, the hero panel plays it on a level.
ParticleController* UpgradeBurst(GameObject* parent, const std::string& name, float cx, float cy) {
    // The node is only the centre point of the burst; how far it spreads comes from the particle
    // settings below.
    GameObject* o = ui::Node(parent, name, {.centre = {cx, cy}, .size = {10, 10}});
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->duration = 0.25f;
    // One play gives 40 particles at once and about 30 x 0.25 = 7 more while it lasts, well under
    // the limit of 80, so a single burst is not cut short.
    ps->burstCount = 40;
    ps->rateOverTime = 30;
    ps->maxParticles = 80;
    // A particle born at the very end, at 0.25, can live 0.8 longer, so the picture is clear again
    // after about 1.05.
    ps->startLifetime = {0.4f, 0.8f};
    ps->startSpeed = {60, 170};
    ps->startSize = {6, 14};
    ps->angularVelocity = {-180, 180};
    ps->startColorMin = palette::title;
    ps->startColorMax = palette::white;
    ps->shapeRadius = 24;
    ps->gravity = {0, -90};
    ps->drag = 1.4f;
    // Particles start between the title colour and white and fade to transparent, so they vanish
    // gradually instead of popping out at the end of their life.
    ps->colorOverLifetimeEnd = palette::whiteClear;
    ps->picture = "art:sparkles";
    auto* c = o->AddComponent<ParticleController>();
    // The controller has to be given its particle system before anyone plays it. Callers keep the
    // returned pointer, but the node owns the component, so it is valid only as long as the parent
    // window.
    c->ps = ps;
    return c;
}

}  // namespace korvun
