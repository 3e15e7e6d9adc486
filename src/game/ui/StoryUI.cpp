/*
 * Tells a story by stepping through localised page texts, then hands the treasure to the callback.
 * Show looks up the first page: without one it goes straight to Finish, otherwise the window
 * unrolls and Refresh fills the page. Each tap moves index on and either refreshes or closes, and
 * Close leads to Finish once the window is in. The flags shown_ and closing_ keep out a second
 * story and a second close, while two sequences per page delay the tap and fit the content to its
 * text.
 */
#include "game/ui/StoryUI.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/ui/MenuWindowRollout.h"

namespace korvun {

void StoryUI::Awake() {
    if (CloseButton) CloseButton->SetActive(false);
    if (ShowStoryWindow) ShowStoryWindow->Init();
    if (ContentRT) {
        // Refresh returns the content to this spot, so a new page does not inherit the position
        // the last one was left at.
        const eng::Vec3 p = ContentRT->localPosition();
        contentHome_ = {p.x, p.y};
    }
}

std::string StoryUI::PageKey(int _hero, int _dungeon, int _page) {
    return "Story_" + std::to_string(_hero) + "_" + std::to_string(_dungeon) + "_" + std::to_string(_page);
}

// _i counts from 0 and the keys from 1: hero 2, dungeon index 3 and _i 0 read "Story_2_3_1".
std::string StoryUI::GetLocalisedText(int _i) const {
    if (!locationDef) return {};
    const std::string key = PageKey(Globals::playerStats.selectedChar, locationDef->index, _i + 1);
    return eng::Localisation::Has(key) ? eng::Localisation::Get(key) : std::string();
}

// Counts up to the first gap, where tapping stops too: with pages 1, 2 and 4 written the result is
// 2.
int StoryUI::WrittenPages() const {
    int n = 0;
    while (n < MaxStoryEntries && !EndsStory(GetLocalisedText(n))) ++n;
    return n;
}

void StoryUI::SetWindowButton(bool interactable) {
    if (WindowButton) WindowButton->SetInteractable(interactable);
    if (TapHint) TapHint->SetEnabled(interactable);
}

void StoryUI::SetPageVisible(bool visible) {
    // The whole page, rules and glow included: while the window rolls it would show squeezed.
    if (Page) Page->SetActive(visible);
    if (Image) Image->SetEnabled(visible);
    if (Text) Text->SetEnabled(visible);
    if (PageIndicator) PageIndicator->SetEnabled(visible);
    if (Title) Title->SetEnabled(visible);
}

void StoryUI::Show(LocationDef* _locationDef, Treasure* _treasure, const OnStoryFinished& _callback) {
    if (shown_) {
        // The refused story's treasure goes back at once, so the caller still gets its callback.
        eng::Log::Warn("story: a story is already being told; the new one is skipped");
        if (_callback) _callback(_treasure);
        return;
    }
    index = 0;
    callback = _callback;
    locationDef = _locationDef;
    treasure = _treasure;
    LocalisedText = GetLocalisedText(0);
    // The callback then runs before Show returns, without the window ever opening.
    if (!locationDef || locationDef->story.empty() || EndsStory(LocalisedText)) {
        Finish();
        return;
    }
    shown_ = true;
    closing_ = false;
    SetPageVisible(false);
    if (Title) Title->SetText(locationDef->name);
    pages_ = WrittenPages();
    if (fader) fader->SetActive(true);
    auto opened = [this] {
        if (CloseButton) CloseButton->SetActive(true);
        Refresh();
    };
    if (ShowStoryWindow) {
        ShowStoryWindow->Show(opened);
    } else {
        eng::Log::Error("story: the window has no roll-out background; the page shows at once");
        opened();
    }
}

void StoryUI::Refresh() {
    SetWindowButton(false);
    SetPageVisible(false);
    eng::Sprite picture;
    if (locationDef && index >= 0 && static_cast<size_t>(index) < locationDef->story.size())
        picture = locationDef->story[static_cast<size_t>(index)].image;
    // The page's own picture comes first, then the dungeon's, then the menu area's.
    if (picture.empty() && locationDef) picture = locationDef->mainStoryImageLocked;
    if (picture.empty() && Globals::actualMenuArea && Globals::actualMenuArea->area)
        picture = Globals::actualMenuArea->area->stairsDownLocked;
    if (Image) Image->SetSprite(picture);
    SetPageVisible(true);
    // Has to follow SetPageVisible(true), which would enable the image again.
    if (Image && picture.empty()) Image->SetEnabled(false);  // no picture is no white square
    if (Text) Text->SetText(LocalisedText);
    // The maximum keeps the total from falling below the current page number.
    if (PageIndicator) PageIndicator->SetText(std::to_string(index + 1) + " / " + std::to_string(std::max(pages_, index + 1)));
    if (TapHint)
        TapHint->SetText(eng::Localisation::Get(index + 1 >= pages_ ? "UI_story_tap_close" : "UI_story_tap_next"));
    if (ContentRT) ContentRT->SetLocalPosition({contentHome_.x, contentHome_.y, ContentRT->localPosition().z});
    // A wait left from the previous page would free the button before this page has had its full
    // second.
    StopSequence(enableSeq_);
    enableSeq_ = StartSequence(EnableNextLater());
    StopSequence(sizeSeq_);
    sizeSeq_ = StartSequence(SizeContentLater());
}

eng::Sequence StoryUI::EnableNextLater() {
    co_await eng::WaitReal(1.0f);
    enableSeq_ = 0;
    // The last allowed page leaves the window button off: with MaxStoryEntries 5, index 4 does not
    // enable it.
    if (index < MaxStoryEntries - 1) SetWindowButton(true);
}

eng::Sequence StoryUI::SizeContentLater() {
    // The label is laid out by the end of the frame.
    co_await eng::NextFrame();
    sizeSeq_ = 0;
    if (!ContentRT || !Text) co_return;
    const float width = ContentRT->size().x;
    ContentSize = {width, Text->gameObject()->size().y + 20};
    ContentRT->SetSize(ContentSize);
}

// With two pages written, the tap on the second makes index 2, finds no text and closes.
void StoryUI::Tapped() {
    if (!shown_ || closing_) return;
    index += 1;
    if (index < MaxStoryEntries) {
        LocalisedText = GetLocalisedText(index);
        if (!EndsStory(LocalisedText)) {
            Refresh();
            return;
        }
    }
    Close();
}

void StoryUI::Close() {
    if (!shown_ || closing_) return;
    closing_ = true;
    // A page still waiting to free the window button must not do it behind the closing window.
    StopSequence(enableSeq_);
    enableSeq_ = 0;
    SetPageVisible(false);
    SetWindowButton(false);
    if (CloseButton) CloseButton->SetActive(false);
    if (ShowStoryWindow)
        ShowStoryWindow->Hide([this] { Finish(); });
    if (fader) fader->SetActive(false);
    // Comes after the fader is switched off, because the callback may start another story that
    // switches it on.
    if (!ShowStoryWindow) Finish();
}

void StoryUI::Finish() {
    SetWindowButton(false);
    // Cleared before the callback runs; otherwise a story started from it would be turned away by
    // Show.
    shown_ = false;
    closing_ = false;
    // Moved out first: the treasure is handed out exactly once, and the callback may start
    // another story.
    OnStoryFinished done = std::move(callback);
    callback = nullptr;
    if (done) done(treasure);
}

}  // namespace korvun
