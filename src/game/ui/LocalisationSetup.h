#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace korvun {

// Sets up the localisation service for the game: reads the texts and selects English when it
// is created; the device's language is not used. (eng::Localisation is the service itself.)
class Localisation : public eng::Component {
public:
    static constexpr const char* kDefaultLanguage = "English";
    // Switches the service to that language's file; a missing or broken one keeps the current.
    bool SetLocalization(const std::string& _localization);

protected:
    void Awake() override;
};

}  // namespace korvun
