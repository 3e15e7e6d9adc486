/*
 * Sets up the local quests and the special card offer. BuildOffers gives LocalQuestManager its
 * list of treasures, three small slots in the dungeon display and an offer window, then adds a
 * SpecialOffer component to the controllers object and builds its window of three cards. The
 * builders store the widgets in those two objects, and the buttons call back into them or, for a
 * card, into its slot. Without a LocalQuestManager instance nothing is built, the special offer
 * included.
 */
#include "engine/platform/Localisation.h"
#include "engine/scene/Scene.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Offer.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"

namespace korvun {

using eng::GameObject;

namespace {

constexpr int kQuestSlots = 3;
// The card row's x formula assumes three cards, so a new count needs a new formula too.
constexpr int kOfferCards = 3;

// Every treasure a quest may ask for or pay: the gems and materials, the strength potion, the gold.
void QuestTreasures(LocalQuestManager* quests, const TreasureCatalogue* treasures) {
    // With no catalogue, the list and StrengthTreasure stay untouched.
    if (!treasures) return;
    // The list takes plain pointers and owns nothing, so the catalogue must outlive the manager.
    // Entries are appended without clearing, so a second call would list each treasure twice.
    auto& list = quests->treasuresForLocalQuests;
    list.insert(list.end(), treasures->gems.begin(), treasures->gems.end());
    list.insert(list.end(), treasures->materials.begin(), treasures->materials.end());
    // Only the first strength treasure is taken; the break keeps later ones out. If there is none,
    // StrengthTreasure is not set here.
    for (const auto& t : treasures->treasures)
        if (t->treasureType == Treasure::TreasureType::strength) {
            quests->StrengthTreasure = t.get();
            list.push_back(t.get());
            break;
        }
    list.insert(list.end(), treasures->goldTreasures.begin(), treasures->goldTreasures.end());
}

// The slots in the floor row of the dungeon display, right of the floor bar: picture, progress
// and minutes left, each in a small box.
void QuestSlots(LocalQuestManager* quests, GameObject* hud) {
    for (int i = 1; i <= kQuestSlots; ++i) {
        // Centres are 228, 280 and 332. A slot is 50 wide, so 2 stays free between neighbours and
        // the last one ends at 357.
        const float x = 228.0f + 52.0f * static_cast<float>(i - 1);
        GameObject* obj = ui::Node(hud, "LocalQuest" + std::to_string(i), {.centre = {x, 91}, .size = {50, 22}});
        auto* slot = obj->AddComponent<LocalQuestInGame>();
        // Counts from 1 like the object's name, so in a list that began empty slot 1 is element 0.
        slot->index = i;
        slot->back = ui::Fill(obj, "Back", {.centre = {x, 91}, .size = {50, 24}, .color = palette::white.WithAlpha(0.1f)});
        // The picture takes the left part of the slot and the texts the right: in slot 1 they are
        // centred at x 213 and 238, with progress above the time.
        slot->image = ui::Picture(obj, "Picture", {.centre = {x - 15, 91}, .size = {20, 20}});
        slot->progress = ui::Label(obj, "Progress", {.centre = {x + 10, 85}, .size = {30, 12}, .fontSize = 11,
                                                     .align = eng::HAlign::Left, .outline = true});
        slot->timer = ui::Label(obj, "Timer", {.centre = {x + 10, 97}, .size = {30, 11}, .fontSize = 10,
                                               .color = palette::noteText, .align = eng::HAlign::Left, .outline = true});
        quests->localQuestsInGame.push_back(slot);
    }
}

// Title, target, task and reward are made without content; the manager holds pointers to them and
// has to fill them for each offer.
void QuestOfferWindow(LocalQuestManager* quests, eng::Scene& scene) {
    GameObject* root = scene.CreateRoot("LocalQuestOffer");
    // Above the quests and daily windows at 12 and the server message at 15, so an offer is not
    // hidden behind them.
    root->sortOrder = 20;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::WindowOptions options;
    // The same call as the reject button's, so closing the window counts as turning the quest
    // down.
    options.onClose = [quests] { quests->HideNewQuest(); };
    quests->menuWindow = ui::MakeWindow(root, "localQuestOffer", {.size = {300, 360}}, options);
    GameObject* panel = quests->menuWindow->content;
    quests->titleText = ui::Label(panel, "Title", {.centre = {180, 176}, .size = {260, 30}, .fontSize = 22,
                                                   .color = palette::title, .bold = true});
    quests->titleImage = ui::Picture(panel, "Target", {.centre = {180, 238}, .size = {76, 76}});
    quests->mainText = ui::Label(panel, "Task", {.centre = {180, 306}, .size = {260, 48}, .fontSize = 16});
    quests->rewardImage = ui::Picture(panel, "RewardPicture", {.centre = {150, 356}, .size = {36, 36}});
    quests->rewardText = ui::Label(panel, "Reward", {.centre = {206, 356}, .size = {80, 30}, .fontSize = 18,
                                                     .align = eng::HAlign::Left});
    quests->rejectButton = ui::MakeButton(panel, "quest.reject", {.centre = {112, 430}, .size = {118, 50}, .style = "dark"},
                                          [quests] { quests->HideNewQuest(); });
    ui::ButtonLabel(quests->rejectButton)->SetText(eng::Localisation::Get("UI_reject"));
    quests->acceptButton = ui::MakeButton(panel, "quest.accept", {.centre = {248, 430}, .size = {118, 50}, .style = "gold"},
                                          [quests] { quests->AcceptNewQuest(); });
    ui::ButtonLabel(quests->acceptButton)->SetText(eng::Localisation::Get("UI_accept"));
    // Comes last, when the buttons and pictures it should fade are all in the panel.
    ui::FadeWithPanel(quests->menuWindow);
}

// Three face-down cards in a row; the button is the card, its picture the background.
void SpecialOfferWindow(SpecialOffer* offer, eng::Scene& scene) {
    GameObject* root = scene.CreateRoot("SpecialOffer");
    root->sortOrder = 20;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::WindowOptions options;
    options.onClose = [offer] { offer->Hide(); };
    offer->specialOfferWindow = ui::MakeWindow(root, "specialOffer", {.size = {320, 250}}, options);
    GameObject* panel = offer->specialOfferWindow->content;
    offer->MainText = ui::Label(panel, "Prompt", {.centre = {176, 240}, .size = {250, 46}, .fontSize = 16});
    for (int i = 1; i <= kOfferCards; ++i) {
        // Card 2 is the middle one, at 180, with the others 96 to either side: 84, 180 and 276.
        // Cards are 84 wide, which leaves 12 between them.
        const float x = 180.0f + 96.0f * static_cast<float>(i - 2);
        // Created without a callback because the click belongs to the slot, which is a component
        // on this button's own object and does not exist yet.
        eng::Button* button = ui::MakeButton(panel, "offer.card." + std::to_string(i),
                                             {.centre = {x, 336}, .size = {84, 120}, .style = "blue"}, nullptr);
        GameObject* card = button->gameObject();
        auto* slot = card->AddComponent<SpecialOfferSlot>();
        slot->controlScript = offer;
        slot->button = button;
        slot->bgrImage = button->targetGraphic;
        // Captures this card's slot by value, so each button flips its own card.
        button->onClick = [slot] { slot->FlipCard(); };
        slot->cardImage = ui::Picture(card, "Back", {.centre = {x, 336}, .size = {54, 54}, .sprite = "art:question-mark"});
        // Sits 12 above the card's centre to leave room for the amount at 374; the question mark
        // has the centre to itself.
        slot->treasureImage = ui::Picture(card, "Treasure", {.centre = {x, 324}, .size = {56, 56}});
        slot->amountText = ui::Label(card, "Amount", {.centre = {x, 374}, .size = {80, 24}, .fontSize = 18,
                                                      .color = palette::title, .bold = true, .outline = true});
        // Pushed from left to right, so the order in the list matches the order on screen.
        offer->slots.push_back(slot);
    }
    ui::FadeWithPanel(offer->specialOfferWindow);
}

}  // namespace

void BuildOffers(GameSceneParts& parts) {
    LocalQuestManager* quests = LocalQuestManager::instance;
    // Leaves before anything is made. Past this point areas, hud, controllers and scene are used
    // unchecked, so they must be set; only the treasures catalogue may be null.
    if (!quests) return;
    QuestTreasures(quests, parts.areas->treasures);
    QuestSlots(quests, parts.hud);
    QuestOfferWindow(quests, *parts.scene);
    // Unlike the quest manager, which must already exist, the SpecialOffer component is created
    // here. Its window's callbacks keep a pointer to it, so it must live as long as the window.
    SpecialOfferWindow(parts.controllers->AddComponent<SpecialOffer>(), *parts.scene);
}

}  // namespace korvun
