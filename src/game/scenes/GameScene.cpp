#include "engine/platform/Localisation.h"
#include "engine/gfx/Curve.h"
#include "game/ui/StoryUI.h"
#include "game/economy/RewardsManager.h"
#include "game/dungeon/OpenDoorEffect.h"
#include "game/dungeon/MoveKey.h"
#include "game/dungeon/LocationInfo.h"
#include "game/dungeon/Key.h"
#include "game/audio/SoundManager.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/HitInfo.h"
#include "game/combat/MonsterCatalogue.h"
#include "game/anim/FadeMove.h"
#include "game/combat/Player.h"
#include "game/anim/Animation.h"
#include "game/flow/Fader.h"
#include "game/flow/GameManager.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Bridge.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationItems.h"
#include "game/dungeon/SwitchSectorMove.h"
#include "game/dungeon/VerticalMoveToLocation.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/TreasureManager.h"
#include "game/anim/RectTransformFloat.h"
#include "game/combat/EncountersManager.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/online/AdsManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/GameSceneSound.h"
#include "game/scenes/GameSession.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/LegalNotice.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SelectDungeon.h"
#include "game/ui/Tutorial.h"

namespace korvun {

using eng::Color;
using eng::GameObject;
using eng::Localisation;

namespace {

// The dungeon grid is laid out in tile units (a tile is 150 across) and scaled onto the canvas.
constexpr float kGridScale = 0.375f;
constexpr float kViewCentreY = 334;  // canvas y of the dungeon view's centre
constexpr float kViewHeight = 480;

GameObject* TileTemplate(GameObject* parent) {
    GameObject* obj = parent->AddChild("Tile");
    obj->SetSize({150, 150});
    auto* loc = obj->AddComponent<Location>();
    loc->rt = obj;
    auto* hit = obj->AddComponent<eng::Image>();
    hit->SetColor({0, 0, 0, 0});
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
    loc->BonesSprite->SetEnabled(false);
    GameObject* lock = obj->AddChild("Lock");
    lock->SetSize({56, 56});
    lock->SetLocalPosition({45, 45, 0});
    lock->AddComponent<eng::Image>()->SetSprite({"emoji:🔒"});
    lock->SetActive(false);
    loc->lockImage = lock;
    GameObject* holder = obj->AddChild("Monster");
    holder->SetSize({130, 130});
    loc->monsterLocation = holder->AddComponent<MonsterLocation>();
    return obj;
}

GameObject* LocationItemsTemplate(GameObject* parent) {
    GameObject* obj = parent->AddChild("Items");
    obj->SetSize({150, 150});
    auto* items = obj->AddComponent<LocationItems>();
    GameObject* stats = obj->AddChild("Stats");
    stats->SetSize({150, 150});
    auto label = [&](const char* name, float x, Color c) {
        GameObject* o = stats->AddChild(name);
        o->SetSize({70, 44});
        o->SetLocalPosition({x, -52, 0});
        auto* t = o->AddComponent<eng::Text>();
        t->fontSize = 38;
        t->bold = true;
        t->outline = true;
        t->SetColor(c);
        return t;
    };
    items->monsterStrengthText = label("Strength", -40, Color::Hex(0xffd166));
    items->monsterHPText = label("HP", 40, Color::Hex(0xff6b6b));
    stats->SetActive(false);
    items->statsRoot = stats;
    GameObject* red = obj->AddChild("RedText");
    red->SetSize({150, 50});
    items->redText = red->AddComponent<eng::Text>();
    items->redText->fontSize = 40;
    items->redText->bold = true;
    items->redText->outline = true;
    items->redText->SetColor(Color::Hex(0xff3b3b));
    GameObject* se = obj->AddChild("SE");
    se->SetSize({110, 110});
    items->SEImage = se->AddComponent<eng::Image>();
    items->SEImage->SetEnabled(false);
    items->monsterStatsAnim = obj->AddComponent<Animation>();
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

GameObject* BridgeTemplate(GameObject* parent, const eng::Sprite& fallback) {
    GameObject* obj = parent->AddChild("Bridge");
    obj->SetSize({96, 110});
    auto* bridge = obj->AddComponent<Bridge>();
    bridge->SpriteRenderer = obj->AddComponent<eng::SpriteRenderer>();
    bridge->DefaultSprite = fallback;
    return obj;
}

Fader* MakeFader(eng::Scene& scene, const char* name, int order) {
    GameObject* root = scene.CreateRoot(name);
    root->sortOrder = order;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    auto* img = root->AddComponent<eng::Image>();
    img->SetColor({0, 0, 0, 1});
    img->raycastTarget = true;
    return root->AddComponent<Fader>();
}

}  // namespace

void GameSession::BuildGameScene(eng::Scene& scene, const AreaCatalogue& areas) {
    GameObject* controllers = scene.CreateRoot("Controllers");
    auto* links = controllers->AddComponent<ObjectLinks>();
    auto* gameManager = controllers->AddComponent<GameManager>();
    gameManager->SetEnabled(false);  // enabled by the loading screen, or by itself when started directly
    auto* areaManager = controllers->AddComponent<AreaManager>();
    controllers->AddComponent<EquipmentManager>();
    controllers->AddComponent<TreasureManager>();
    auto* tutorial = controllers->AddComponent<Tutorial>();
    controllers->AddComponent<Player>();
    controllers->AddComponent<ShopManager>();
    controllers->AddComponent<SoundManager>();
    controllers->AddComponent<LocalQuestManager>();
    controllers->AddComponent<MainMenu>();
    controllers->AddComponent<SelectDungeon>();
    controllers->AddComponent<InGameMenu>();
    controllers->AddComponent<FightManager>();
    controllers->AddComponent<GameOverMenu>();
    auto* monstersManager = controllers->AddComponent<MonstersManager>();
    controllers->AddComponent<ArtefactsManager>();
    auto* legal = controllers->AddComponent<LegalNotice>();

    GameObject* offer = controllers->AddChild("ShopGoldOffer");
    auto* goldOffer = offer->AddComponent<ShopSlot>();
    goldOffer->itemQuantity = 100;
    goldOffer->bonus = 20;
    links->goldOffers = {goldOffer};

    // Dungeon view.
    GameObject* dungeon = scene.CreateRoot("Dungeon");
    dungeon->sortOrder = 0;
    dungeon->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    eng::Image* cosmos = ui::Picture(dungeon, "CosmosBgr", 180, 320, 360, 640, "tile:lava/cosmos");
    cosmos->gameObject()->SetActive(false);
    GameObject* view = ui::Node(dungeon, "DungeonView", 180, kViewCentreY, 360, kViewHeight);
    view->clipChildren = true;
    GameObject* scaler = view->AddChild("GridScaler");
    scaler->SetLocalScale({kGridScale, kGridScale, 1});
    GameObject* anchor = scaler->AddChild("GridAnchor");
    // Sector positions are measured from the top band; the anchor puts the bottom band's
    // sectors, where floors are played, on the view's centre.
    anchor->SetLocalPosition(
        {0, static_cast<float>(areaManager->AreasVertical - 1) * (150.0f * areaManager->RowsInArea + areaManager->GapBetweenRows), 0});
    GameObject* content = anchor->AddChild("ContentRT");
    GameObject* tilesRoot = content->AddChild("Tiles");
    GameObject* wallsRoot = content->AddChild("Walls");
    GameObject* bridgeRoot = content->AddChild("Bridges");
    GameObject* treasureImagesRoot = content->AddChild("TreasureImages");  // above tiles, below overlays
    GameObject* monstersRoot = content->AddChild("Monsters");
    GameObject* itemsRoot = content->AddChild("LocationItems");
    GameObject* keysRoot = content->AddChild("Keys");
    GameObject* hitRoot = content->AddChild("HitInfo");
    auto pivot = [&](const char* name, float canvasY) { return ui::Node(dungeon, name, 180, canvasY, 10, 1); };
    areaManager->AreaPivotUpper = pivot("AreaPivotUpper", kViewCentreY - kViewHeight * 0.5f + 40);
    areaManager->AreaPivotBottom = pivot("AreaPivotBottom", kViewCentreY + kViewHeight * 0.5f - 40);
    areaManager->LimitPivotUpper = pivot("LimitPivotUpper", kViewCentreY - kViewHeight * 0.5f + 8);
    areaManager->LimitPivotBottom = pivot("LimitPivotBottom", kViewCentreY + kViewHeight * 0.5f - 8);

    const eng::Sprite bridgeFallback = areas.areas.empty() ? eng::Sprite{} : areas.areas[0]->bridgeSprite;
    areaManager->locationTemplate = TileTemplate;
    areaManager->locationItemsTemplate = LocationItemsTemplate;
    areaManager->WallTemplate = WallTemplate;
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
    areaManager->verticalMoveToLocation->SetEnabled(false);

    // ---- Floor generation ----
    controllers->AddComponent<SpecialEncountersManager>();
    controllers->AddComponent<AdsManager>();
    // On-tile treasure pictures: the pool object stays put on its tile, its child floats.
    TreasureManager::instance->treasureImagesRoot = treasureImagesRoot;
    TreasureManager::instance->treasureImageTemplate = [](GameObject* parent) {
        GameObject* obj = parent->AddChild("TreasureImage");
        obj->SetSize({110, 110});
        GameObject* pic = obj->AddChild("Picture");
        pic->SetSize({96, 96});
        auto* floating = obj->AddComponent<RectTransformFloat>();
        floating->tr = pic;
        floating->imageRenderer = pic->AddComponent<eng::SpriteRenderer>();
        floating->imageRenderer->preserveAspect = true;
        return obj;
    };
    if (const TreasureCatalogue* treasures = areas.treasures) {
        links->goldTreasures = treasures->goldTreasures;
        links->goldManyTreasure = treasures->goldManyTreasure;
        links->gemTreasure = treasures->gemTreasure;
        links->treasureCrates = treasures->treasureCrates;
    }
    // ---- Floor generation (end) ----

    // Monsters: the figure pool, the encounter figures and the floating hit labels.
    monstersManager->monstersRoot = monstersRoot;
    if (areas.monsters) monstersManager->monsterTemplates = areas.monsters->templates;
    auto encounterFigure = [&](const char* name, const char* picture) {
        GameObject* o = monstersRoot->AddChild(name);
        o->SetSize({110, 110});
        auto* img = o->AddComponent<eng::Image>();
        img->preserveAspect = true;
        img->SetSprite({picture});
        o->SetActive(false);
        return o;
    };
    monstersManager->specialOfferCharacter = encounterFigure("SpecialOfferCharacter", "emoji:🧞");
    monstersManager->wizardCharacter = encounterFigure("WizardCharacter", "emoji:🧙");
    monstersManager->spriteWatchAdCharacter = encounterFigure("WatchAdCharacter", "emoji:👺");
    monstersManager->questCharacter = encounterFigure("QuestCharacter", "emoji:🧝");
    monstersManager->hitColor = Color::Hex(0xff4a4a);
    for (int i = 0; i < 8; ++i) {
        GameObject* o = hitRoot->AddChild("HitInfo");
        o->SetSize({150, 60});
        GameObject* label = o->AddChild("Label");
        label->SetSize({150, 60});
        auto* text = label->AddComponent<eng::Text>();
        text->bold = true;
        text->outline = true;
        auto* fade = o->AddComponent<FadeMove>();
        fade->rt = label;
        fade->controlGO = o;
        fade->duration = 0.8f;
        fade->moveCurveY.keys = {{0, 0, 60, 60}, {1, 60, 60, 60}};  // rises by 60 grid units
        fade->fadedTexts = {text};
        auto* hit = o->AddComponent<HitInfo>();
        hit->rt = o;
        hit->hitFadeMoveScript = fade;
        hit->hitFadeMoveText = text;
        hit->unitScale = 20;
        monstersManager->hitInfo.push_back(hit);
    }

    // Main menu, options and dungeon selection: BuildMenu.

    // In-dungeon display; its content is built by BuildHud.
    GameObject* hud = scene.CreateRoot("InGameMenu");
    hud->sortOrder = 10;
    hud->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    hud->SetActive(false);

    // Legal notice: a window without a close button; only Accept or Reject leave it.
    GameObject* legalRoot = scene.CreateRoot("LegalNotice");
    legalRoot->sortOrder = 20;
    legalRoot->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::WindowOptions legalOptions;
    legalOptions.closeButton = false;
    legal->MenuWindow = ui::MakeWindow(legalRoot, "legal", 328, 440, MenuWindow::TweenType::fadeScale, legalOptions);
    GameObject* legalPanel = legal->MenuWindow->content;
    legal->TitleText = ui::Label(legalPanel, "Title", 180, 138, 290, 32, "", 22, Color::Hex(0xffd97a), true);
    legal->ReadText = ui::Label(legalPanel, "Read", 180, 200, 280, 70, "", 15);
    eng::Button* privacy = ui::MakeButton(legalPanel, "legal.privacy", 180, 272, 250, 40, "", "blue",
                                          [legal] { legal->OpenPrivacyPolicy(); }, 15);
    legal->PrivacyPolicyText = ui::ButtonLabel(privacy);
    eng::Button* terms = ui::MakeButton(legalPanel, "legal.terms", 180, 322, 250, 40, "", "blue",
                                        [legal] { legal->OpenTermsAndConditions(); }, 15);
    legal->TermsAndCondsText = ui::ButtonLabel(terms);
    legal->NoteText = ui::Label(legalPanel, "Note", 180, 392, 280, 70, "", 13, Color::Hex(0xbfb3cc));
    eng::Button* reject = ui::MakeButton(legalPanel, "legal.reject", 112, 482, 118, 50, "", "dark", [legal] { legal->Reject(); });
    legal->RejectText = ui::ButtonLabel(reject);
    eng::Button* accept = ui::MakeButton(legalPanel, "legal.accept", 248, 482, 118, 50, "", "gold", [legal] { legal->Accept(); });
    legal->AcceptText = ui::ButtonLabel(accept);
    ui::FadeWithPanel(legal->MenuWindow);

    // ---- Exploration: keys, doors, locked message, review prompt (begin) ----
    {
        controllers->AddComponent<RewardsManager>();
        areaManager->storyUI = controllers->AddComponent<StoryUI>();
        areaManager->switchSectorMove->SetEnabled(false);  // runs only while a slide is on

        GameObject* keyRest = keysRoot->AddChild("OriginalKeyHolder");
        links->OriginalKeyHolder = keyRest;
        // The HUD spot scales like the grid so a key keeps its size when it lands there.
        GameObject* keyHolder = ui::Node(hud, "KeyHolder", 322, 46, 40, 40);
        keyHolder->SetLocalScale({kGridScale, kGridScale, 1});
        links->KeyHolder = keyHolder;
        const eng::Curve& keyScale = eng::CurveLibrary::Get("keyFlight");
        auto makeKey = [&](const std::string& name) {
            GameObject* obj = keyRest->AddChild(name);
            obj->SetSize({100, 100});
            obj->sortOrder = 5;
            auto* key = obj->AddComponent<Key>();
            key->Animation = obj->AddComponent<Animation>();
            key->OriginalKeyparent = keyRest;
            GameObject* pic = obj->AddChild("Picture");
            pic->SetSize({100, 100});
            auto* sr = pic->AddComponent<eng::SpriteRenderer>();
            sr->SetSprite({"emoji:🗝️"});
            sr->preserveAspect = true;
            auto* move = obj->AddComponent<MoveKey>();
            move->key = key;
            move->ScaleCurve = keyScale;
            move->ScaleTransform = pic;
            move->KeySpriteRenderer = sr;
            move->SetEnabled(false);
            key->MoveScript = move;
            obj->SetActive(false);
            return key;
        };
        for (int i = 0; i < 3; ++i) areaManager->LocalKeysCollection.push_back(makeKey("DoorKey" + std::to_string(i)));
        for (int i = 0; i < 2; ++i) areaManager->ExitKeysCollection.push_back(makeKey("ExitKey" + std::to_string(i)));

        GameObject* flash = content->AddChild("OpenDoorEffect");
        flash->SetSize({150, 150});
        flash->sortOrder = 6;
        auto* flashEffect = flash->AddComponent<OpenDoorEffect>();
        flashEffect->SpriteRenderer = flash->AddComponent<eng::SpriteRenderer>();
        flashEffect->SpriteRenderer->SetSprite({"emoji:✨"});
        flashEffect->SetEnabled(false);
        flash->SetActive(false);
        areaManager->openDoorEffect = flashEffect;

        GameObject* windows = scene.CreateRoot("DungeonWindows");
        windows->sortOrder = 15;
        windows->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
        ui::WindowOptions infoOptions;
        auto* info = windows->AddComponent<LocationInfo>();
        infoOptions.onClose = [info] { info->HideMessage(); };
        info->LocationInfoWindow = ui::MakeWindow(windows, "locationInfo", 300, 220, MenuWindow::TweenType::fadeScale, infoOptions);
        GameObject* infoPanel = info->LocationInfoWindow->content;
        info->windowRT = infoPanel;
        info->locationInfoText = ui::Label(infoPanel, "Text", 180, 300, 260, 90, Localisation::Get("message_key_info2"), 15);
        info->closeBut1 = info->LocationInfoWindow->closeButton;
        info->closeBut2 = ui::MakeButton(infoPanel, "locationInfo.ok", 180, 380, 120, 44, Localisation::Get("UI_ok"), "gold",
                                         [info] { info->HideMessage(); }, 16);
        ui::FadeWithPanel(info->LocationInfoWindow);
        areaManager->locationLockedInfo = info;

        ui::WindowOptions reviewOptions;
        MenuWindow* review = ui::MakeWindow(windows, "review", 300, 220, MenuWindow::TweenType::fadeScale, reviewOptions);
        ui::Label(review->content, "Text", 180, 290, 260, 70, Localisation::Get("UI_review"), 15);
        ui::MakeButton(review->content, "review.rate", 180, 370, 140, 44, Localisation::Get("UI_ok"), "gold",
                       [areaManager, review] {
                           areaManager->SaveReviewInfo(0);
                           review->Hide(0);
                       }, 16);
        ui::FadeWithPanel(review);
        areaManager->reviewDialog = review;
    }
    // ---- Exploration (end) ----

    // Feature parts: display, loot, fight screens.
    {
        GameSceneParts parts;
        parts.scene = &scene;
        parts.areas = &areas;
        parts.links = links;
        parts.controllers = controllers;
        parts.dungeon = dungeon;
        parts.view = view;
        parts.content = content;
        parts.hitRoot = hitRoot;
        parts.hud = hud;
        parts.gridScale = kGridScale;
        parts.viewCentreY = kViewCentreY;
        parts.viewHeight = kViewHeight;
        BuildMenu(parts);
        BuildHud(parts);
        BuildLoot(parts);
        BuildFightScreens(parts);
        BuildSound(parts);
        BuildStory(parts);
        BuildTutorial(parts);
    }

    // Faders over everything; the game fader is also the dungeon's.
    Fader* gameFader = MakeFader(scene, "GameFader", 50);
    Fader* allScreenFader = MakeFader(scene, "AllScreenFader", 60);
    gameManager->gameFader = gameFader;
    gameManager->allScreenFader = allScreenFader;
    gameManager->Tutorial = tutorial;
    gameManager->LegalNoticeWindow = legal;
    gameManager->immortalsTemplate = [&scene](GameObject*) {
        GameObject* obj = scene.CreateRoot("Immortals");
        obj->AddComponent<Immortals>();
        return obj;
    };
    areaManager->fader = gameFader;
}

}  // namespace korvun
