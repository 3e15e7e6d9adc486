#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Http.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/SingleInstance.h"
#include "game/online/JsonHelper.h"

namespace eng {
class Button;
class Image;
class PixelImage;
class Text;
}  // namespace eng

namespace korvun {

class MenuWindow;

// The makers' announcements: a feed of messages fetched when the main menu comes up, the first
// active one not yet seen shown in the message window with its texts, pictures and two links.
class ServerMessage : public eng::Component, public SingleInstance<ServerMessage> {
public:
    // One message of the feed; every member is optional.
    struct ServerMessageJSON {
        int32_t Index = 0;
        int32_t Status = 0;  // 1: active
        std::string TitleText;
        std::string Text1, Text2, Text3;
        std::string Image1URL, Image2URL, Image3URL;
        std::string URL1, URL2;
        std::string URLButtonText1, URLButtonText2;
        std::string URLButtonImage1, URLButtonImage2;
        std::string RewardType;
        int32_t RewardAmount = 0;

        static ServerMessageJSON FromJson(const JsonHelper::Fields& fields);
        nlohmann::json ToJson() const;
    };
    static constexpr int32_t kActiveStatus = 1;
    // The store key that holds 1 once the message with that index has been shown.
    static std::string ShownKey(int32_t index);

    std::string MessageFileURL;  // the feed; empty: nothing is ever sent
    korvun::MenuWindow* MenuWindow = nullptr;
    eng::Text* TitleText = nullptr;  // always hidden
    eng::Text *MessageText1 = nullptr, *MessageText2 = nullptr, *MessageText3 = nullptr;
    eng::Image *MessageImage1 = nullptr, *MessageImage2 = nullptr, *MessageImage3 = nullptr;
    eng::Button* MessageButton1 = nullptr;
    eng::Image* MessageButtonImage1 = nullptr;
    eng::Text* MessageButtonText1 = nullptr;
    eng::Button* MessageButton2 = nullptr;
    eng::Text* MessageButtonText2 = nullptr;
    eng::Image* MessageButtonImage2 = nullptr;
    std::string DownloadedTexture;  // the sprite of the picture last downloaded
    std::string URLonButton1, URLonButton2;

    // Asks the feed for news (the main menu, after start-up).
    void CheckServerMessages();
    // The close button.
    void Hide();
    void OpenURL1();
    void OpenURL2();
    // What the feed request brought back.
    void MessageFileDownloaded(const eng::HttpRequest& request);

    int checks = 0;  // how often the board was asked to look for news
    bool shown() const;
    // The message this check took from the feed, from then on (its window may still wait for
    // its first picture or for the main menu); none before.
    const std::optional<ServerMessageJSON>& message() const { return message_; }

    ServerMessage() = default;
    ~ServerMessage() override;

protected:
    void Update() override;
    // A request stopped at deactivation lost its answer.
    void OnDisable() override;

private:
    static constexpr int kPictureSlots = 5;  // the three pictures, then the two buttons' pictures
    eng::Image* ImageOf(int slot) const;
    void HideAll();
    void RequestPicture(int slot, const std::string& url, bool showWindow);
    void PictureDownloaded(int slot, const eng::HttpRequest& request, bool showWindow);
    void ShowPicture(int slot, eng::PixelImage picture);
    std::string SetupButton(int button, const std::string& link, const std::string& imageUrl, const std::string& caption);
    void ShowWindow();
    void DropPictures();

    eng::HttpHandle feedRequest_;
    std::array<eng::HttpHandle, kPictureSlots> pictureRequests_;
    std::array<std::string, kPictureSlots> pictureSprites_;  // each picture's own, while it is held
    std::array<std::optional<eng::Vec2>, kPictureSlots> boxes_;  // each image's size as built
    std::optional<ServerMessageJSON> message_;
    bool showPending_ = false;  // the window waits for the main menu
    bool windowCameUp_ = false;  // this check's window was shown
    bool toldNoFeed_ = false;
};

}  // namespace korvun
