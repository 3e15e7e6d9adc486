/*
 * Builds the object tree of the dungeon view and gives AreaManager what it needs to fill it. The
 * tiles, overlays, walls and bridges are not made here: AreaManager gets template functions that
 * create one under a given parent, along with the layer roots to put them in. BuildDungeonView
 * lays out the clipped view, the scaled grid and its layers, then WireFloorGeneration connects the
 * treasures and encounters. The area catalogue, the links, the AreaManager and the TreasureManager
 * instance must exist beforehand, as they are used unchecked. The finished roots go back into
 * parts.
 */
#include "engine/scene/Scene.h"
#include "game/anim/Animation.h"
#include "game/anim/RectTransformFloat.h"
#include "game/combat/EncountersManager.h"
#include "game/combat/HitInfo.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/SpellCatalogue.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Bridge.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationItems.h"
#include "game/dungeon/SwitchSectorMove.h"
#include "game/dungeon/VerticalMoveToLocation.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/economy/TreasureManager.h"
#include "game/online/AdsManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/ui/Palette.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/Tutorial.h"

namespace korvun {

using eng::Color;
using eng::GameObject;

namespace {

// Grid units; 46 x kGridScale is over 16 canvas units, readable on the smallest phone.
constexpr float kTileNumberSize = 46;

// Makes one tile, 150 grid units square, with Location on the root and its pictures on children.
// The later children, bones, lock and monster holder, lie over the tile picture.
GameObject* TileTemplate(GameObject* parent) {
    GameObject* obj = parent->AddChild("Tile");
    obj->SetSize({150, 150});
    auto* loc = obj->AddComponent<Location>();
    loc->rt = obj;
    auto* hit = obj->AddComponent<eng::Image>();
    hit->SetColor(palette::clear);
    // This image is the tap area, while the visible picture is TileSprite on the child. Without
    // the raycast flag the click handler below would get no taps.
    hit->raycastTarget = true;
    loc->TileImage = hit;
    auto* trigger = obj->AddComponent<eng::EventTrigger>();
    trigger->onPointerClick = [loc] { loc->LocationClicked(); };
    loc->EventTrigger = trigger;
    GameObject* pic = obj->AddChild("TileRT");
    pic->SetSize({150, 150});
    loc->TileRT = pic;
    loc->TileSprite = pic->AddComponent<eng::SpriteRenderer>();
    GameObject* bones = obj->AddChild("Bones");
    bones->SetSize({110, 110});
    loc->BonesSprite = bones->AddComponent<eng::SpriteRenderer>();
    // Only the renderer is off here, while the lock below is hidden as a whole object. Showing the
    // bones therefore takes SetEnabled, showing the lock SetActive.
    loc->BonesSprite->SetEnabled(false);
    GameObject* lock = obj->AddChild("Lock");
    lock->SetSize({56, 56});
    // Half of 56 added to 45 is 73, so the lock stays just inside the tile's half-width of 75.
    lock->SetLocalPosition({45, 45, 0});
    lock->AddComponent<eng::Image>()->SetSprite({"art:lock"});
    lock->SetActive(false);
    loc->lockImage = lock;
    GameObject* holder = obj->AddChild("Monster");
    holder->SetSize({130, 130});
    loc->monsterLocation = holder->AddComponent<MonsterLocation>();
    return obj;
}

// Makes the overlay of one tile: strength and HP numbers, red text and an effect image. It is
// separate from the tile so that it can live in a higher layer, over the figures.
GameObject* LocationItemsTemplate(GameObject* parent) {
    GameObject* obj = parent->AddChild("Items");
    obj->SetSize({150, 150});
    auto* items = obj->AddComponent<LocationItems>();
    GameObject* stats = obj->AddChild("Stats");
    stats->SetSize({150, 150});
    auto label = [&](const char* name, float x, Color c) {
        GameObject* o = stats->AddChild(name);
        o->SetSize({76, 54});
        o->SetLocalPosition({x, -50, 0});
        auto* t = o->AddComponent<eng::Text>();
        t->fontSize = kTileNumberSize;
        // Keeps a long number on one line, even when it is wider than its 76-unit box.
        t->wrap = false;
        t->bold = true;
        t->outline = true;
        t->SetColor(c);
        return t;
    };
    items->monsterStrengthText = label("Strength", -40, palette::strengthText);
    items->monsterHPText = label("HP", 40, palette::monsterHPText);
    stats->SetActive(false);
    items->statsRoot = stats;
    GameObject* red = obj->AddChild("RedText");
    red->SetSize({150, 50});
    items->redText = red->AddComponent<eng::Text>();
    items->redText->fontSize = 40;
    items->redText->bold = true;
    items->redText->outline = true;
    items->redText->SetColor(palette::tileRedText);
    GameObject* se = obj->AddChild("SE");
    se->SetSize({110, 110});
    items->SEImage = se->AddComponent<eng::Image>();
    items->SEImage->SetEnabled(false);
    items->monsterStatsAnim = obj->AddComponent<Animation>();
    // The overlay and its Stats child both start inactive, so the numbers show only after both
    // have been activated.
    obj->SetActive(false);
    return obj;
}

GameObject* WallTemplate(GameObject* parent) {
    GameObject* obj = parent->AddChild("Wall");
    obj->SetSize({20, 150});
    auto* wall = obj->AddComponent<Wall>();
    GameObject* pic = obj->AddChild("rt");
    pic->SetSize({20, 150});
    wall->rt = pic;
    wall->image = pic->AddComponent<eng::SpriteRenderer>();
    return obj;
}

// The fallback is copied into the new bridge, so the caller's sprite need not outlive the call.
GameObject* BridgeTemplate(GameObject* parent, const eng::Sprite& fallback) {
    GameObject* obj = parent->AddChild("Bridge");
    obj->SetSize({96, 110});
    auto* bridge = obj->AddComponent<Bridge>();
    bridge->SpriteRenderer = obj->AddComponent<eng::SpriteRenderer>();
    bridge->DefaultSprite = fallback;
    return obj;
}

// What the floor generator places: encounters, treasure pictures on the tiles, the treasures.
void WireFloorGeneration(GameSceneParts& parts, GameObject* treasureImagesRoot) {
    const AreaCatalogue& areas = *parts.areas;
    ObjectLinks* links = parts.links;
    GameObject* controllers = parts.controllers;
    controllers->AddComponent<SpecialEncountersManager>();
    controllers->AddComponent<AdsManager>();
    // On-tile treasure pictures: the pool object stays put on its tile, its child floats.
    TreasureManager::instance->treasureImagesRoot = treasureImagesRoot;
    TreasureManager::instance->treasureImageTemplate = [](GameObject* parent) {
        GameObject* obj = parent->AddChild("TreasureImage");
        obj->SetSize({110, 110});
        GameObject* pic = obj->AddChild("Picture");
        pic->SetSize({96, 96});
        // The float component sits on the pool object but moves the child through tr, so the
        // object's own position still marks the tile.
        auto* floating = obj->AddComponent<RectTransformFloat>();
        floating->tr = pic;
        floating->imageRenderer = pic->AddComponent<eng::SpriteRenderer>();
        floating->imageRenderer->preserveAspect = true;
        return obj;
    };
    // Both catalogues are optional. When one is null, its links keep the values they had.
    if (const TreasureCatalogue* treasures = areas.treasures) {
        links->goldTreasures = treasures->goldTreasures;
        links->goldManyTreasure = treasures->goldManyTreasure;
        links->gemTreasure = treasures->gemTreasure;
        links->treasureCrates = treasures->treasureCrates;
    }
    if (areas.spells) links->TrapSprite = areas.spells->trapSprite;
}

}  // namespace

void BuildDungeonView(GameSceneParts& parts) {
    const AreaCatalogue& areas = *parts.areas;
    GameObject* controllers = parts.controllers;
    // AreasVertical, RowsInArea and GapBetweenRows are read once below, so they must be final
    // before this runs; a later change would not move the anchor.
    AreaManager* areaManager = parts.areaManager;
    Tutorial* tutorial = parts.tutorial;

    // Dungeon view.
    GameObject* dungeon = parts.scene->CreateRoot("Dungeon");
    dungeon->sortOrder = 0;
    dungeon->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    eng::Image* cosmos =
        ui::Picture(dungeon, "CosmosBgr", {.centre = {180, 320}, .size = {360, 640}, .sprite = "tile:lava/cosmos"});
    cosmos->gameObject()->SetActive(false);
    GameObject* view = ui::Node(dungeon, "DungeonView", {.centre = {180, kViewCentreY}, .size = {360, kViewHeight}});
    // Cuts off whatever part of the grid lies outside the view, as the content is larger than the
    // view and moves under it.
    view->clipChildren = true;
    GameObject* scaler = view->AddChild("GridScaler");
    // Everything below this node is laid out in grid units: a 150-unit tile covers 150 *
    // kGridScale canvas units.
    scaler->SetLocalScale({kGridScale, kGridScale, 1});
    // The offset is the number of bands less one, times the height of a band with its gap. With 3
    // bands of 4 rows and a gap of 50, for example, that is 2 * (600 + 50) = 1300. The 150 is the
    // tile size from TileTemplate, so change them together.
    GameObject* anchor = scaler->AddChild("GridAnchor");
    // Sector positions are measured from the top band; the anchor puts the bottom band's
    // sectors, where floors are played, on the view's centre.
    anchor->SetLocalPosition(
        {0, static_cast<float>(areaManager->AreasVertical - 1) * (150.0f * areaManager->RowsInArea + areaManager->GapBetweenRows), 0});
    // The movers below shift this node, while the anchor above keeps the fixed offset. Content at
    // zero therefore means the bottom band is in view.
    GameObject* content = anchor->AddChild("ContentRT");
    // Siblings draw in the order they are created, so the order of these calls is the stacking
    // order, from tiles at the back to hit numbers in front.
    GameObject* tilesRoot = content->AddChild("Tiles");
    GameObject* wallsRoot = content->AddChild("Walls");
    GameObject* bridgeRoot = content->AddChild("Bridges");
    GameObject* treasureImagesRoot = content->AddChild("TreasureImages");  // above tiles, below overlays
    GameObject* underFiguresRoot = content->AddChild("UnderFigures");  // the boss's glow
    GameObject* monstersRoot = content->AddChild("Monsters");
    GameObject* flashRoot = content->AddChild("Flashes");  // over the figures, under their numbers
    GameObject* itemsRoot = content->AddChild("LocationItems");
    GameObject* keysRoot = content->AddChild("Keys");
    GameObject* hitRoot = content->AddChild("HitInfo");
    // The pivots hang on the dungeon root, not on the content, so they stay put while the grid
    // moves. Canvas y grows downwards: the area pivots lie 40 inside the view's edges, the limit
    // pivots 8.
    auto pivot = [&](const char* name, float canvasY) {
        return ui::Node(dungeon, name, {.centre = {180, canvasY}, .size = {10, 1}});
    };
    areaManager->AreaPivotUpper = pivot("AreaPivotUpper", kViewCentreY - kViewHeight * 0.5f + 40);
    areaManager->AreaPivotBottom = pivot("AreaPivotBottom", kViewCentreY + kViewHeight * 0.5f - 40);
    areaManager->LimitPivotUpper = pivot("LimitPivotUpper", kViewCentreY - kViewHeight * 0.5f + 8);
    areaManager->LimitPivotBottom = pivot("LimitPivotBottom", kViewCentreY + kViewHeight * 0.5f - 8);

    const eng::Sprite bridgeFallback = areas.areas.empty() ? eng::Sprite{} : areas.areas[0]->bridgeSprite;
    areaManager->locationTemplate = TileTemplate;
    areaManager->locationItemsTemplate = LocationItemsTemplate;
    areaManager->WallTemplate = WallTemplate;
    // Wrapped in a lambda because AreaManager passes only the parent. The sprite is captured by
    // value, since the local is gone by the time bridges are made.
    areaManager->BridgeTemplate = [bridgeFallback](GameObject* p) { return BridgeTemplate(p, bridgeFallback); };
    areaManager->dungeonRoot = tilesRoot;
    areaManager->WallsRoot = wallsRoot;
    areaManager->BridgeRoot = bridgeRoot;
    areaManager->locationItemsRoot = itemsRoot;
    areaManager->KeysRoot = keysRoot;
    areaManager->ContentRT = content;
    areaManager->CosmosBgr = cosmos->gameObject();
    areaManager->tutorial = tutorial;
    areaManager->switchSectorMove = controllers->AddComponent<SwitchSectorMove>();
    areaManager->switchSectorMove->rt = content;
    areaManager->verticalMoveToLocation = controllers->AddComponent<VerticalMoveToLocation>();
    areaManager->verticalMoveToLocation->rt = content;
    // Both movers drive the same content node; this one starts disabled and has to be enabled for
    // a move.
    areaManager->verticalMoveToLocation->SetEnabled(false);

    WireFloorGeneration(parts, treasureImagesRoot);

    parts.dungeon = dungeon;
    parts.view = view;
    parts.content = content;
    parts.hitRoot = hitRoot;
    parts.monstersRoot = monstersRoot;
    parts.underFiguresRoot = underFiguresRoot;
    parts.flashRoot = flashRoot;
    parts.keysRoot = keysRoot;
}

}  // namespace korvun
