/*
 * Polls the save store on each update and shows a box for a few seconds when progress cannot be
 * written. One flag per kind of trouble keeps a lasting problem from being announced again on each
 * update.
 */
#include "game/persistence/SaveNotice.h"

#include "engine/gfx/Text.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/persistence/LoadSave.h"

namespace korvun {

void SaveNotice::Start() {
    if (box) box->SetActive(false);
}

void SaveNotice::Update() {
    // Expiry is handled before the early returns below, so the box also closes when there is no
    // store. Unscaled time keeps it closing while the game is paused.
    if (!shownKey_.empty() && eng::Time::unscaledTime >= hideAt_) {
        shownKey_.clear();
        if (box) box->SetActive(false);
    }
    const eng::KeyValueStore* store = LoadSave::store;
    if (!store) return;
    if (store->readOnly()) {
        if (!toldReadOnly_) Tell("UI_save_read_only");
        toldReadOnly_ = true;
        return;
    }
    // A commit that works again re-arms the notice for the next failure.
    if (!store->saveFailed()) {
        toldFailing_ = false;
        return;
    }
    if (!toldFailing_) Tell("UI_save_failed");
    toldFailing_ = true;
}

void SaveNotice::Tell(const char* key) {
    eng::Log::Warn("save: telling the player \"%s\"", key);
    shownKey_ = key;
    hideAt_ = eng::Time::unscaledTime + kShowFor;
    if (label) label->SetText(eng::Localisation::Get(key));
    if (box) box->SetActive(true);
}

}  // namespace korvun
