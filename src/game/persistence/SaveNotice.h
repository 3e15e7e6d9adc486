#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace korvun {

// Tells the player when progress is not reaching the disk, in a box over every screen: once
// when the store's folder cannot be written at all, and once each time writing starts to fail
// (a full disk), so nothing shown is lost later without a word. Takes no taps.
class SaveNotice : public eng::Component, public SingleInstance<SaveNotice> {
public:
    eng::GameObject* box = nullptr;
    eng::Text* label = nullptr;
    static constexpr double kShowFor = 5.0;  // seconds

    // The text key on show, empty when none.
    const std::string& shownKey() const { return shownKey_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Tell(const char* key);
    bool toldReadOnly_ = false;
    bool toldFailing_ = false;
    std::string shownKey_;
    double hideAt_ = 0;
};

}  // namespace korvun
