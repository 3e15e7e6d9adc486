/*
 * Fetches a feed of messages, picks the first active one not yet seen and shows it with its texts,
 * pictures and link buttons. CheckServerMessages clears the previous state and asks for the feed;
 * MessageFileDownloaded fills the labels and starts the picture downloads, whose answers come back
 * to PictureDownloaded by slot number. The window opens once picture 1 has arrived or failed, and
 * Update holds it back while the main menu is hidden. message_ has to stay set throughout, as late
 * answers and ShowWindow read it.
 */
#include "game/online/ServerMessage.h"

#include <algorithm>
#include <utility>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Pictures.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Log.h"
#include "engine/platform/PictureDecoder.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {

// A status of 0 passes as well as 200 to 299, but an empty body fails even with a good status, so
// a 204 counts as no answer.
bool Answered(const eng::HttpRequest& r) {
    return r.result == eng::HttpRequest::Result::Success && (r.status == 0 || (r.status >= 200 && r.status < 300)) &&
           !r.body.empty();
}

// Switches the whole object that carries the component, and accepts null so that a scene may leave
// out any label or image.
void SetActive(eng::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

}  // namespace

// Absent members become 0 or empty, so a record without an Index shares the seen mark of index 0.
// The names have to match those in ToJson for a record to survive a round trip.
ServerMessage::ServerMessageJSON ServerMessage::ServerMessageJSON::FromJson(const JsonHelper::Fields& f) {
    ServerMessageJSON m;
    m.Index = f.Int("Index");
    m.Status = f.Int("Status");
    m.TitleText = f.String("TitleText");
    m.Text1 = f.String("Text1");
    m.Text2 = f.String("Text2");
    m.Text3 = f.String("Text3");
    m.Image1URL = f.String("Image1URL");
    m.Image2URL = f.String("Image2URL");
    m.Image3URL = f.String("Image3URL");
    m.URL1 = f.String("URL1");
    m.URL2 = f.String("URL2");
    m.URLButtonText1 = f.String("URLButtonText1");
    m.URLButtonText2 = f.String("URLButtonText2");
    m.URLButtonImage1 = f.String("URLButtonImage1");
    m.URLButtonImage2 = f.String("URLButtonImage2");
    m.RewardType = f.String("RewardType");
    m.RewardAmount = f.Int("RewardAmount");
    return m;
}

nlohmann::json ServerMessage::ServerMessageJSON::ToJson() const {
    return {{"Index", Index},
            {"Status", Status},
            {"TitleText", TitleText},
            {"Text1", Text1},
            {"Text2", Text2},
            {"Text3", Text3},
            {"Image1URL", Image1URL},
            {"Image2URL", Image2URL},
            {"Image3URL", Image3URL},
            {"URL1", URL1},
            {"URL2", URL2},
            {"URLButtonText1", URLButtonText1},
            {"URLButtonText2", URLButtonText2},
            {"URLButtonImage1", URLButtonImage1},
            {"URLButtonImage2", URLButtonImage2},
            {"RewardType", RewardType},
            {"RewardAmount", RewardAmount}};
}

// Index 7 gives "ServerMessageShown7". The key outlives the session, so a new message that reuses
// an old index stays hidden from players who saw the old one.
std::string ServerMessage::ShownKey(int32_t index) { return "ServerMessageShown" + std::to_string(index); }

ServerMessage::~ServerMessage() { DropPictures(); }

bool ServerMessage::shown() const { return MenuWindow && MenuWindow->isOpen(); }

// Slots 0 to 2 are the message's pictures and 3 to 4 those of buttons 1 and 2. The same number
// indexes the requests, boxes and sprites, so these must keep one order.
eng::Image* ServerMessage::ImageOf(int slot) const {
    switch (slot) {
        case 0: return MessageImage1;
        case 1: return MessageImage2;
        case 2: return MessageImage3;
        case 3: return MessageButtonImage1;
        case 4: return MessageButtonImage2;
        default: return nullptr;
    }
}

void ServerMessage::CheckServerMessages() {
    ++checks;
    if (MessageFileURL.empty()) {
        // Nothing is sent without a feed.
        if (!toldNoFeed_) eng::Log::Info("no message feed set (messageFeed in settings.json); no server messages are asked for");
        toldNoFeed_ = true;
        return;
    }
    // A message on screen stays there; the next start asks again.
    if (shown()) return;
    // A picture's callback knows its slot but not its message, so the old downloads are cancelled
    // before the state is cleared; a late one would land in the new message.
    for (eng::HttpHandle& r : pictureRequests_) r.Cancel();
    DropPictures();
    message_.reset();
    showPending_ = false;
    windowCameUp_ = false;
    HideAll();
    feedRequest_ = eng::Http::Get(MessageFileURL, eng::Http::kFeedMaxBytes,
                                  [this](const eng::HttpRequest& request) { MessageFileDownloaded(request); });
}

// Leaves everything off, so the later steps need only switch on what the message really has. The
// links are cleared too, which makes OpenURL1 and OpenURL2 do nothing until a button is set up.
void ServerMessage::HideAll() {
    for (eng::Component* c : std::initializer_list<eng::Component*>{
             TitleText, MessageText1, MessageText2, MessageText3, MessageButton1, MessageButton2, MessageButtonText1,
             MessageButtonText2})
        SetActive(c, false);
    for (int slot = 0; slot < kPictureSlots; ++slot) SetActive(ImageOf(slot), false);
    URLonButton1.clear();
    URLonButton2.clear();
}

void ServerMessage::MessageFileDownloaded(const eng::HttpRequest& request) {
    // Network and server failures are silent beyond the request's own line in the log.
    if (!Answered(request)) return;
    std::optional<std::vector<ServerMessageJSON>> feed = JsonHelper::FromJson<ServerMessageJSON>(request.body);
    if (!feed) {
        eng::Log::Warn("server messages: the feed is not a list of messages; nothing is shown");
        return;
    }
    const ServerMessageJSON* chosen = nullptr;
    for (const ServerMessageJSON& m : *feed) {
        // Feed order decides: if message 4 was seen, 5 is not active and 6 and 7 are both new, 6
        // is chosen and 7 waits for a later check.
        if (m.Status == kActiveStatus && LoadSave::GetInt(ShownKey(m.Index), 0) == 0) {
            chosen = &m;
            break;
        }
    }
    if (!chosen) return;
    // Copied, because feed ends with this call while the picture callbacks still need the message.
    message_ = *chosen;
    const ServerMessageJSON& m = *message_;
    eng::Log::Info("server messages: message %d comes up", m.Index);

    const std::pair<eng::Text*, const std::string*> texts[] = {
        {MessageText1, &m.Text1}, {MessageText2, &m.Text2}, {MessageText3, &m.Text3}};
    for (const auto& [label, text] : texts) {
        if (!label || text->empty()) continue;
        label->SetText(*text);
        SetActive(label, true);
    }
    // The window comes with picture 1 (or at once without one); it is marked seen only then.
    RequestPicture(0, m.Image1URL, true);
    RequestPicture(1, m.Image2URL, false);
    RequestPicture(2, m.Image3URL, false);
    URLonButton1 = SetupButton(1, m.URL1, m.URLButtonImage1, m.URLButtonText1);
    URLonButton2 = SetupButton(2, m.URL2, m.URLButtonImage2, m.URLButtonText2);
}

// Exactly one call per message passes showWindow as true. With no image or no address there is no
// download to wait for, so the window is asked for straight away.
void ServerMessage::RequestPicture(int slot, const std::string& url, bool showWindow) {
    if (!ImageOf(slot) || url.empty()) {
        if (showWindow) ShowWindow();
        return;
    }
    pictureRequests_[static_cast<size_t>(slot)] =
        eng::Http::Get(url, eng::Http::kPictureMaxBytes, [this, slot, showWindow](const eng::HttpRequest& request) {
            PictureDownloaded(slot, request, showWindow);
        });
}

// Both outcomes end at ShowWindow when asked, so a failed or undecodable first picture delays the
// message but does not suppress it.
void ServerMessage::PictureDownloaded(int slot, const eng::HttpRequest& request, bool showWindow) {
    std::optional<eng::PixelImage> picture;
    if (Answered(request)) picture = eng::PictureDecoder::Downloaded(request.body);
    if (picture) {
        ShowPicture(slot, std::move(*picture));
    } else {
        const int index = message_ ? message_->Index : 0;
        // Slot 0 is reported as picture 1; slot 3 belongs to button 1 and slot 4 to button 2.
        if (slot < 3) {
            eng::Log::Warn("server messages: message %d shows without its picture %d", index, slot + 1);
        } else {
            // A button with nothing left to show would be a blank link: it goes.
            const int button = slot - 2;
            eng::Text* caption = button == 1 ? MessageButtonText1 : MessageButtonText2;
            // SetupButton switches the caption on only when it has text, so its active state tells
            // whether the button still has something to show.
            const bool captioned = caption && caption->gameObject()->activeSelf();
            eng::Log::Warn("server messages: message %d shows link %d without its picture%s", index, button,
                           captioned ? "" : ", so without the link");
            if (!captioned) {
                SetActive(button == 1 ? MessageButton1 : MessageButton2, false);
                (button == 1 ? URLonButton1 : URLonButton2).clear();
            }
        }
    }
    if (showWindow) ShowWindow();
}

void ServerMessage::ShowPicture(int slot, eng::PixelImage picture) {
    eng::Image* image = ImageOf(slot);
    if (!image) return;
    eng::GameObject* obj = image->gameObject();
    const size_t i = static_cast<size_t>(slot);
    // The box is remembered the first time, since SetSize below overwrites it; without this each
    // later picture would be fitted into the size of the one before.
    if (!boxes_[i]) boxes_[i] = obj->size();
    // Fitted into the image's box with its own shape, about its centre, never enlarged.
    const eng::Vec2 box = *boxes_[i];
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // A picture of 800 by 300 in a box of 400 by 200 gives 0.5 and 0.67, so it is scaled by 0.5 to
    // 400 by 150. One of 100 by 50 is held at 1 and keeps its size.
    const float scale = std::min({box.x / w, box.y / h, 1.0f});
    obj->SetSize({w * scale, h * scale});
    // Each picture its own name, so no two ever share a texture.
    if (!pictureSprites_[i].empty()) eng::Pictures::RemoveBitmap(pictureSprites_[i]);
    pictureSprites_[i] = eng::Pictures::AddBitmap(std::move(picture));
    DownloadedTexture = pictureSprites_[i];
    image->SetSprite({pictureSprites_[i]});
    // The object already has the picture's proportions, so no second fitting is wanted.
    image->preserveAspect = false;
    obj->SetActive(true);
}

// Shows a button only if it has a link and either a caption or a picture address, and returns the
// link just in that case. An empty result therefore means the button stays hidden.
std::string ServerMessage::SetupButton(int button, const std::string& link, const std::string& imageUrl,
                                       const std::string& caption) {
    eng::Button* b = button == 1 ? MessageButton1 : MessageButton2;
    eng::Image* image = button == 1 ? MessageButtonImage1 : MessageButtonImage2;
    eng::Text* label = button == 1 ? MessageButtonText1 : MessageButtonText2;
    const bool hasPicture = image && !imageUrl.empty();
    const bool hasCaption = label && !caption.empty();
    if (!b || link.empty() || !(hasPicture || hasCaption)) return {};
    if (hasCaption) {
        label->SetText(caption);
        SetActive(label, true);
    }
    // Button 1 loads into slot 3 and button 2 into slot 4. The button shows before its picture
    // arrives, and PictureDownloaded hides it again if that fails and there is no caption.
    if (hasPicture) RequestPicture(button + 2, imageUrl, false);
    SetActive(b, true);
    return link;
}

// Reached from a picture's answer, from RequestPicture without a download, and from Update's
// retry. Without a MainMenu instance the window opens directly.
void ServerMessage::ShowWindow() {
    if (!MenuWindow || !message_) return;
    // Over the main menu only: a message arriving during a run waits for the way back.
    if (MainMenu::instance && !MainMenu::instance->isShown()) {
        showPending_ = true;
        return;
    }
    showPending_ = false;
    windowCameUp_ = true;
    MenuWindow->Show(0);
    // Seen now, and only now: a message whose window never came up comes again next start.
    LoadSave::SetInt(ShownKey(message_->Index), 1);
}

// Retries a held-back window each frame. The clean-up waits until the window is closed and its
// content inactive too, so pictures do not vanish while it is still visible; with no sprite names
// left, it does not run again.
void ServerMessage::Update() {
    if (showPending_) ShowWindow();
    // Once the window has come and gone, so do its pictures: nothing keeps them in memory.
    if (windowCameUp_ && MenuWindow && !MenuWindow->isOpen() && MenuWindow->content &&
        !MenuWindow->content->activeSelf() &&
        std::any_of(pictureSprites_.begin(), pictureSprites_.end(), [](const std::string& s) { return !s.empty(); })) {
        // The images are hidden first, so none is left showing a bitmap that has been removed.
        for (int slot = 0; slot < kPictureSlots; ++slot) SetActive(ImageOf(slot), false);
        DropPictures();
    }
}

// The request callbacks capture this object, so they are cancelled when it is switched off. A
// message whose window had not opened keeps no seen mark and can be chosen again.
void ServerMessage::OnDisable() {
    feedRequest_.Cancel();
    for (eng::HttpHandle& r : pictureRequests_) r.Cancel();
}

// Each name is cleared after its bitmap is removed, so a second call, such as the destructor's
// after Update's, removes nothing twice.
void ServerMessage::DropPictures() {
    for (std::string& sprite : pictureSprites_) {
        if (!sprite.empty()) eng::Pictures::RemoveBitmap(sprite);
        sprite.clear();
    }
}

void ServerMessage::Hide() {
    if (MenuWindow) MenuWindow->Hide(0);
}

void ServerMessage::OpenURL1() {
    if (!URLonButton1.empty()) eng::UrlOpener::Open(URLonButton1);
}

void ServerMessage::OpenURL2() {
    if (!URLonButton2.empty()) eng::UrlOpener::Open(URLonButton2);
}

}  // namespace korvun
