/*
 * Builds the window that shows a message from the server, as a set of empty, hidden widgets.
 * BuildServerMessage gives the ServerMessage instance its feed setting, then makes the title,
 * pictures, texts and two link buttons and stores a pointer to each in that instance. The helpers
 * switch off what they create, so nothing but the window itself shows until a piece is activated.
 * Without an instance or a scene, nothing is built.
 */
#include <string>

#include "engine/scene/Scene.h"
#include "game/core/Settings.h"
#include "game/online/ServerMessage.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

using eng::GameObject;

// Canvas layout of the message window: each piece has its own place, shown or not.
constexpr eng::Vec2 kPanelCentre{180, 330};
// Around its centre the panel covers x 12 to 348 and y 50 to 610; the pieces below are placed in
// the same canvas coordinates.
constexpr eng::Vec2 kPanelSize{336, 560};
constexpr eng::Vec2 kPictureBox{296, 140};
// The two small pictures are centred at x 104 and 256, so they cover 34 to 174 and 186 to 326,
// with 12 between them.
constexpr eng::Vec2 kSmallPictureBox{140, 96};
constexpr eng::Vec2 kLinkSize{148, 48};
// These are centres, so a piece reaches half its height both ways: Text1, 64 high, takes 226 to
// 290, and the small pictures take 300 to 396. Check the neighbours before making a piece higher.
constexpr float kPicture1Y = 150, kText1Y = 258, kPictures23Y = 348, kText2Y = 428, kText3Y = 482, kLinksY = 552;

// No sprite is given here; the picture stays off so that an empty box is not drawn.
eng::Image* MessagePicture(GameObject* panel, const std::string& name, eng::Vec2 centre, eng::Vec2 box) {
    eng::Image* image = ui::Picture(panel, name, {.centre = centre, .size = box});
    image->gameObject()->SetActive(false);
    return image;
}

eng::Text* MessageText(GameObject* panel, const std::string& name, float y, float height, float fontSize) {
    eng::Text* label = ui::Label(panel, name, {.centre = {180, y}, .size = {300, height}, .fontSize = fontSize, .color = palette::lightText});
    label->gameObject()->SetActive(false);
    return label;
}

// A link button: its picture fills it, its caption sits over the picture.
eng::Button* LinkButton(GameObject* panel, int n, float x, ServerMessage* board, eng::Image*& picture, eng::Text*& caption) {
    // The picture and caption parameters are references to pointers, so the call writes straight
    // into the board's fields. Link 1 opens the first address and any other number the second.
    eng::Button* button = ui::MakeButton(panel, "message.link." + std::to_string(n), {.centre = {x, kLinksY}, .size = kLinkSize, .style = "blue"},
                                         [board, n] { n == 1 ? board->OpenURL1() : board->OpenURL2(); });
    GameObject* obj = button->gameObject();
    // Smaller than the button by 8 each way, which leaves a rim of 4 of the blue button visible
    // around it.
    picture = ui::Picture(obj, "Picture", {.centre = {x, kLinksY}, .size = {kLinkSize.x - 8, kLinkSize.y - 8}});
    picture->gameObject()->SetActive(false);
    // The button's own label, moved over the picture.
    caption = ui::ButtonLabel(button);
    // The picture was added after the label and would cover it; siblings draw in order, so the
    // caption goes last.
    caption->gameObject()->SetAsLastSibling();
    caption->fontSize = 15;
    caption->outline = true;
    caption->gameObject()->SetActive(false);
    // Picture, caption and button each have their own switch: showing a caption takes both the
    // button and the caption object.
    obj->SetActive(false);
    return button;
}

}  // namespace

void BuildServerMessage(GameSceneParts& parts) {
    ServerMessage* board = ServerMessage::instance;
    if (!board || !parts.scene) return;
    board->MessageFileURL = Settings::Value("messageFeed");

    GameObject* root = parts.scene->CreateRoot("ServerMessage");
    root->sortOrder = 15;  // over the menu's windows, under the legal notice and the hints
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    MenuWindow* window = ui::MakeWindow(root, "message", {.size = kPanelSize, .tween = MenuWindow::TweenType::fadeScale, .centre = kPanelCentre},
                                        {.onClose = [board] { board->Hide(); }});
    GameObject* panel = window->content;
    board->TitleText = ui::Label(panel, "Title", {.centre = {180, 84}, .size = {260, 28}, .fontSize = 20, .color = palette::title, .bold = true});
    board->TitleText->gameObject()->SetActive(false);
    board->MessageImage1 = MessagePicture(panel, "Picture1", {180, kPicture1Y}, kPictureBox);
    board->MessageText1 = MessageText(panel, "Text1", kText1Y, 64, 15);
    board->MessageImage2 = MessagePicture(panel, "Picture2", {104, kPictures23Y}, kSmallPictureBox);
    board->MessageImage3 = MessagePicture(panel, "Picture3", {256, kPictures23Y}, kSmallPictureBox);
    board->MessageText2 = MessageText(panel, "Text2", kText2Y, 52, 14);
    board->MessageText3 = MessageText(panel, "Text3", kText3Y, 44, 14);
    // Links are 148 wide at x 100 and 260, so they cover 26 to 174 and 186 to 334.
    board->MessageButton1 = LinkButton(panel, 1, 100, board, board->MessageButtonImage1, board->MessageButtonText1);
    board->MessageButton2 = LinkButton(panel, 2, 260, board, board->MessageButtonImage2, board->MessageButtonText2);
    // Called once all the pieces exist, hidden ones included, so that they can join the panel's
    // fade.
    ui::FadeWithPanel(window);
    board->MenuWindow = window;
}

}  // namespace korvun
