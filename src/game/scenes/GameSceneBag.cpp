// The bag window and the item and artefact detail windows over the main menu.
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/combat/Artefact.h"
#include "game/economy/Equipment.h"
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
constexpr float kGridHeight = 486;
// Rows drawn closer than the grid's own spacing, so the starting kit fits without scrolling.
constexpr float kRowScale = 0.8f;
constexpr size_t kShownSlots = 24;  // slot buttons on the panel; further rows wait for scrolling

struct SlotView {
    eng::Button* button = nullptr;
    eng::Image* picture = nullptr;
    eng::Image* frame = nullptr;
    eng::Image* badge = nullptr;
    eng::Text* amount = nullptr;
};

// What the windows show, redrawn from the bag and the detail after each change; it lives on
// the bag's root, so the controllers' redraw calls never outlive it.
struct BagViews : eng::Component {
    MenuWindow* inventory = nullptr;
    MenuWindow* item = nullptr;
    MenuWindow* artefact = nullptr;
    eng::Text* title = nullptr;
    std::vector<eng::Button*> tabs;
    std::vector<SlotView> slots;
    std::vector<eng::Text*> labels;
    eng::Image* itemPicture = nullptr;
    eng::Text *itemName = nullptr, *itemLevel = nullptr, *itemClass = nullptr, *itemPower = nullptr,
              *itemBonus = nullptr, *itemMaterial = nullptr;
    eng::Button *upgrade = nullptr, *equip = nullptr;
    eng::Image* artefactPicture = nullptr;
    eng::Text *artefactName = nullptr, *artefactLevel = nullptr, *artefactDescription = nullptr,
              *artefactRequired = nullptr, *artefactStatus = nullptr;
    eng::Button* artefactUpgrade = nullptr;
    std::vector<eng::Button*> artefactEquip;
    MenuWindow* found = nullptr;
    eng::Image* foundPicture = nullptr;
    eng::Text* foundText = nullptr;
    eng::Button* foundEquip = nullptr;

protected:
    void OnDestroy() override {
        if (InventoryManager::instance) InventoryManager::instance->changed = nullptr;
        if (ItemDetail::instance) ItemDetail::instance->changed = nullptr;
        if (ObjectLinks::instance && ObjectLinks::instance->newEquipmentFound)
            ObjectLinks::instance->newEquipmentFound->changed = nullptr;
    }
};

void Show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void RedrawInventory(BagViews& v) {
    InventoryManager* inv = InventoryManager::instance;
    if (!inv) return;
    if (inv->isOpen != v.inventory->isOpen()) {
        if (inv->isOpen)
            v.inventory->Show(0);
        else
            v.inventory->Hide(0);
    }
    v.title->SetText(inv->shownAgenda == ShownAgenda::artefact ? inv->titleKey : eng::Localisation::Get(inv->titleKey));
    for (eng::Button* t : v.tabs) t->interactable = inv->tabsInteractable;
    for (size_t i = 0; i < v.labels.size(); ++i) {
        const bool on = i < inv->categoryLabels.size();
        Show(v.labels[i]->gameObject(), on);
        if (!on) continue;
        v.labels[i]->SetText(eng::Localisation::Get(inv->categoryLabels[i].key));
        // Grid positions run down from the grid's top edge; local ones up from its centre.
        v.labels[i]->gameObject()->SetLocalPosition({-60, kGridHeight * 0.5f + 66 + kRowScale * inv->categoryLabels[i].position.y, 0});
    }
    const auto shown = inv->VisibleSlots();
    for (size_t i = 0; i < v.slots.size(); ++i) {
        SlotView& s = v.slots[i];
        const InventorySlot* slot = i < shown.size() ? shown[i] : nullptr;
        Show(s.button->gameObject(), slot != nullptr);
        if (!slot) continue;
        s.button->gameObject()->SetLocalPosition({slot->position.x, kGridHeight * 0.5f + 16 + kRowScale * slot->position.y, 0});
        s.button->interactable = slot->interactable;
        const eng::Sprite* sprite = nullptr;
        if (slot->equipment) sprite = &slot->equipment->EquipmentSprite;
        else if (slot->artefact && !slot->empty) sprite = &slot->artefact->artefaktSprite;
        else if (slot->treasure) sprite = &slot->treasure->treasureSprite;
        Show(s.picture->gameObject(), sprite && !sprite->empty());
        if (sprite && !sprite->empty()) s.picture->SetSprite(*sprite);
        s.amount->SetText(slot->amountText);
        Show(s.frame->gameObject(), slot->equipped);
        Show(s.badge->gameObject(), slot->warning);
    }
}

void RedrawDetail(BagViews& v) {
    ItemDetail* d = ItemDetail::instance;
    if (!d) return;
    auto open = [](MenuWindow* w, bool on) {
        if (on != w->isOpen()) {
            if (on)
                w->Show(0);
            else
                w->Hide(0);
        }
    };
    open(v.item, d->itemDetailShown);
    open(v.artefact, d->artefactDetailShown);
    if (d->itemDetailShown && d->equipment) {
        v.itemPicture->SetSprite(d->equipment->EquipmentSprite);
        v.itemName->SetText(d->equipName);
        v.itemLevel->SetText(d->equipLevelText);
        v.itemClass->SetText(d->equipClassText);
        v.itemPower->SetText(d->powerText);
        v.itemBonus->SetText(d->bonusToArtefacts);
        Show(v.itemBonus->gameObject(), d->bonusToArtefactsShown);
        v.itemMaterial->SetText(d->materialText);
        v.upgrade->interactable = d->upgradeInteractable;
        v.equip->interactable = d->equipInteractable;
        ui::ButtonLabel(v.equip)->SetText(d->equippedText);
        if (v.item->closeButton) v.item->closeButton->interactable = d->closeInteractable;
    }
    if (d->artefactDetailShown && d->artefact) {
        v.artefactPicture->SetSprite(d->artefact->artefaktSprite);
        v.artefactName->SetText(d->artefactName);
        v.artefactLevel->SetText(d->artefactLevelText);
        v.artefactDescription->SetText(d->artefactDescription);
        v.artefactRequired->SetText(d->maxxed ? eng::Localisation::Get("UI_maxxed") : d->artefactRequiredGold);
        v.artefactStatus->SetText(d->artefactEquipText);
        v.artefactUpgrade->interactable = d->artefactUpgradeInteractable;
        if (v.artefact->closeButton) v.artefact->closeButton->interactable = d->closeInteractable;
    }
}

void RedrawFound(BagViews& v, const NewEquipmentFound& f) {
    if (f.shown != v.found->isOpen()) {
        if (f.shown)
            v.found->Show(0.3f);
        else
            v.found->Hide(0.55f);
    }
    if (f.equipment) v.foundPicture->SetSprite(f.equipment->EquipmentSprite);
    v.foundText->SetText(f.messageText);
    v.foundEquip->interactable = f.equipInteractable;
}

eng::Text* Line(GameObject* panel, const char* name, float y, float size = 16) {
    return ui::Label(panel, name, {.centre = {180, y}, .size = {300, 26}, .fontSize = size, .color = palette::lightText});
}

}  // namespace

void BuildBag(GameSceneParts& parts) {
    InventoryManager* inv = InventoryManager::instance;
    ItemDetail* detail = ItemDetail::instance;
    if (!inv || !detail || !parts.scene) {
        eng::Log::Error("bag: the scene has no inventory or item detail; the bag is not built");
        return;
    }
    GameObject* root = parts.scene->CreateRoot("Bag");
    root->sortOrder = 14;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    auto* v = root->AddComponent<BagViews>();

    // The bag.
    v->inventory = ui::MakeWindow(root, "inventory", {.size = {352, 600}},
                                  {.onClose = [] { if (InventoryManager::instance) InventoryManager::instance->HideInventory(); }});
    GameObject* panel = v->inventory->content;
    v->title = ui::Label(panel, "Title", {.centre = {180, 52}, .size = {260, 30}, .fontSize = 22, .color = palette::title, .bold = true});
    const char* tabNames[] = {"UI_equipment", "Artefacts", "UI_material"};
    for (int n = 1; n <= 3; ++n)
        v->tabs.push_back(ui::MakeButton(panel, "inventory.tab." + std::to_string(n),
                                         {.centre = {70.0f + 110.0f * static_cast<float>(n - 1), 90}, .size = {104, 36},
                                          .text = n == 2 ? std::string(tabNames[1]) : eng::Localisation::Get(tabNames[n - 1]),
                                          .style = "dark", .fontSize = 14},
                                         [n] { if (InventoryManager::instance) InventoryManager::instance->ShowInventoryAgenda(n); }));
    GameObject* grid = ui::Node(panel, "Grid", {.centre = {180, kGridTop + kGridHeight * 0.5f}, .size = {340, kGridHeight}});
    grid->clipChildren = true;
    for (int i = 0; i < 4; ++i) {
        eng::Text* l = ui::Label(grid, "Label" + std::to_string(i), {.centre = {180, kGridTop}, .size = {200, 20}, .fontSize = 14,
                                                                      .color = palette::title, .align = eng::HAlign::Left});
        l->gameObject()->SetActive(false);
        v->labels.push_back(l);
    }
    for (size_t i = 0; i < kShownSlots; ++i) {
        SlotView s;
        const std::string id = "inventory.slot." + std::to_string(i + 1);
        s.button = ui::MakeButton(grid, id, {.centre = {180, kGridTop + 40}, .size = {88, 72}, .style = "dark", .fontSize = 12},
                                  [i] {
                                      InventoryManager* m = InventoryManager::instance;
                                      if (m && i < m->slots.size() && m->slots[i].visible) m->slots[i].ShowItemDetail();
                                  });
        GameObject* b = s.button->gameObject();
        s.frame = ui::Fill(b, "Equipped", {.centre = {180, kGridTop + 40}, .size = {88, 72}, .color = palette::title.WithAlpha(0.35f)});
        s.picture = ui::Picture(b, "Picture", {.centre = {180, kGridTop + 34}, .size = {46, 46}});
        s.picture->preserveAspect = true;
        s.amount = ui::Label(b, "Amount", {.centre = {180, kGridTop + 66}, .size = {84, 16}, .fontSize = 12, .color = palette::lightText});
        s.badge = ui::Fill(b, "Badge", {.centre = {216, kGridTop + 12}, .size = {12, 12}, .color = palette::hpText});
        b->SetActive(false);
        v->slots.push_back(s);
    }
    ui::FadeWithPanel(v->inventory);

    // The item detail.
    v->item = ui::MakeWindow(root, "itemDetail", {.size = {320, 440}},
                             {.onClose = [] { if (ItemDetail::instance) ItemDetail::instance->HideItemDetail(); }});
    panel = v->item->content;
    v->itemPicture = ui::Picture(panel, "Picture", {.centre = {180, 170}, .size = {80, 80}});
    v->itemPicture->preserveAspect = true;
    v->itemName = ui::Label(panel, "Name", {.centre = {180, 228}, .size = {280, 28}, .fontSize = 20, .color = palette::title, .bold = true});
    v->itemLevel = Line(panel, "Level", 260);
    v->itemClass = Line(panel, "Class", 286);
    v->itemPower = Line(panel, "Power", 312);
    v->itemBonus = Line(panel, "Bonus", 338);
    v->itemMaterial = Line(panel, "Material", 364);
    v->upgrade = ui::MakeButton(panel, "item.upgrade", {.centre = {110, 420}, .size = {120, 44}, .text = eng::Localisation::Get("UI_upgrade"), .fontSize = 16},
                                [] { if (ItemDetail::instance) ItemDetail::instance->UpgradeEquipment(); });
    v->equip = ui::MakeButton(panel, "item.equip", {.centre = {250, 420}, .size = {120, 44}, .text = eng::Localisation::Get("UI_equip"), .style = "blue", .fontSize = 16},
                              [] { if (ItemDetail::instance) ItemDetail::instance->Equip(); });
    ui::FadeWithPanel(v->item);

    // The artefact detail.
    v->artefact = ui::MakeWindow(root, "artefactDetail", {.size = {320, 460}},
                                 {.onClose = [] { if (ItemDetail::instance) ItemDetail::instance->HideItemDetail(); }});
    panel = v->artefact->content;
    v->artefactPicture = ui::Picture(panel, "Picture", {.centre = {180, 150}, .size = {72, 72}});
    v->artefactPicture->preserveAspect = true;
    v->artefactName = ui::Label(panel, "Name", {.centre = {180, 204}, .size = {280, 28}, .fontSize = 20, .color = palette::title, .bold = true});
    v->artefactLevel = Line(panel, "Level", 234);
    v->artefactDescription = ui::Label(panel, "Description", {.centre = {180, 276}, .size = {280, 52}, .fontSize = 14, .color = palette::softText});
    v->artefactRequired = Line(panel, "Required", 318);
    v->artefactStatus = Line(panel, "Status", 344, 14);
    v->artefactUpgrade = ui::MakeButton(panel, "artefact.upgrade", {.centre = {180, 384}, .size = {150, 40}, .text = eng::Localisation::Get("UI_upgrade"), .fontSize = 16},
                                        [] { if (ItemDetail::instance) ItemDetail::instance->UpgradeArtefact(); });
    for (int n = 1; n <= 4; ++n)
        v->artefactEquip.push_back(ui::MakeButton(panel, "artefact.equip." + std::to_string(n),
                                                  {.centre = {66.0f + 76.0f * static_cast<float>(n - 1), 436}, .size = {68, 38},
                                                   .text = std::to_string(n), .style = "blue", .fontSize = 16},
                                                  [n] { if (ItemDetail::instance) ItemDetail::instance->EquipArtefact(n); }));
    ui::FadeWithPanel(v->artefact);

    // The window announcing a found item.
    NewEquipmentFound* found = ObjectLinks::instance ? ObjectLinks::instance->newEquipmentFound : nullptr;
    if (found) {
        v->found = ui::MakeWindow(root, "newEquipmentFound", {.size = {300, 300}},
                                  {.onClose = [found] { found->Hide(); }});
        panel = v->found->content;
        ui::Label(panel, "Title", {.centre = {180, 206}, .size = {260, 30}, .text = eng::Localisation::Get("UI_new"),
                                   .fontSize = 22, .color = palette::title, .bold = true});
        v->foundPicture = ui::Picture(panel, "Picture", {.centre = {180, 274}, .size = {80, 80}});
        v->foundPicture->preserveAspect = true;
        v->foundText = ui::Label(panel, "Text", {.centre = {180, 338}, .size = {260, 30}, .fontSize = 18, .color = palette::lightText});
        v->foundEquip = ui::MakeButton(panel, "newEquipment.equip", {.centre = {180, 408}, .size = {150, 44}, .text = eng::Localisation::Get("UI_equip"), .style = "blue", .fontSize = 16},
                                       [found] { found->Equip(); });
        ui::FadeWithPanel(v->found);
        found->changed = [v, found] { RedrawFound(*v, *found); };
    }
    inv->changed = [v] { RedrawInventory(*v); };
    detail->changed = [v] { RedrawDetail(*v); };
}

}  // namespace korvun
