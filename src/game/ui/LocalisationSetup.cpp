#include "game/ui/LocalisationSetup.h"

#include "engine/platform/Localisation.h"
#include "engine/platform/Paths.h"

namespace korvun {

void Localisation::Awake() {
    // The session read the texts before the scene was built; read them only if it did not.
    if (eng::Localisation::Languages().empty()) eng::Localisation::Load(eng::Paths::dataDir + "/i18n");
    SetLocalization(kDefaultLanguage);
}

bool Localisation::SetLocalization(const std::string& _localization) {
    if (eng::Localisation::directory().empty()) eng::Localisation::Load(eng::Paths::dataDir + "/i18n");
    return eng::Localisation::LoadLanguage(_localization);
}

}  // namespace korvun
