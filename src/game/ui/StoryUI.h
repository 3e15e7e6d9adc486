#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

struct LocationDef;
struct Treasure;
class MenuWindowRollout;

// Tells a dungeon's story page by page when its final chest is opened; the chest's content is
// handed back through the callback only once the window has rolled in again.
class StoryUI : public eng::Component {
public:
    using OnStoryFinished = std::function<void(Treasure*)>;

    eng::GameObject* fader = nullptr;  // dimming layer behind the window
    eng::Image* Image = nullptr;
    eng::Text* Text = nullptr;
    eng::Button* WindowButton = nullptr;  // covers the window; a tap turns the page
    MenuWindowRollout* ShowStoryWindow = nullptr;
    eng::GameObject* ContentRT = nullptr;  // holds the text
    eng::GameObject* CloseButton = nullptr;
    eng::GameObject* Page = nullptr;  // everything on the page: shown only while the window is unrolled
    int MaxStoryEntries = 1;
    int index = 0;
    OnStoryFinished callback;
    LocationDef* locationDef = nullptr;
    Treasure* treasure = nullptr;
    std::string LocalisedText;
    eng::Vec2 ContentSize;
    // Presentation only: "page / pages" of the written pages, the title and the tap hint.
    eng::Text* PageIndicator = nullptr;
    eng::Text* Title = nullptr;    // the dungeon's name
    eng::Text* TapHint = nullptr;  // shown while a tap turns the page

    void Show(LocationDef* _locationDef, Treasure* _treasure, const OnStoryFinished& _callback);
    void Tapped();
    void Close();

    // The page's text, empty when its key has none.
    std::string GetLocalisedText(int _i) const;
    static std::string PageKey(int _hero, int _dungeon, int _page);
    static bool EndsStory(const std::string& _text) { return _text.empty() || _text == "-"; }
    // Open, opening or closing: from Show until the window has rolled in.
    bool shown() const { return shown_; }

protected:
    void Awake() override;

private:
    void Refresh();
    void Finish();
    void SetPageVisible(bool visible);
    void SetWindowButton(bool interactable);
    int WrittenPages() const;
    eng::Sequence EnableNextLater();
    eng::Sequence SizeContentLater();
    uint64_t enableSeq_ = 0;
    uint64_t sizeSeq_ = 0;
    eng::Vec2 contentHome_;
    int pages_ = 0;
    bool shown_ = false;
    bool closing_ = false;
};

}  // namespace korvun
