/*
 * Runs the cloud window: signing in, choosing backup or restore, confirming, and reporting the
 * result. The two choice buttons only set isSaving and open the confirm window; OpenSaveFile then
 * leads to SaveGameOpened, which writes or reads according to that flag. The service answers
 * through callbacks that end in SaveUpdate or SaveRead. A restore is checked in full by
 * CloudRecord, then written to the store and flushed once, with the old state put back if the
 * flush fails. After a successful restore the game has to restart to load its heroes again.
 */
#include "game/persistence/CloudSave.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/Text.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/platform/SavedGames.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "game/audio/SoundManager.h"
#include "game/core/Globals.h"
#include "game/flow/GameManager.h"
#include "game/persistence/CloudRecord.h"
#include "game/persistence/LoadSave.h"
#include "game/persistence/PlayerRecord.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {

constexpr eng::Color kRed{1, 0, 0, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kGreen{0, 1, 0, 1};

// Fields a restore leaves as the device has them.
constexpr std::array<std::string_view, 8> kKeptOnDevice{
    "watchedAdInShop", "watchedAdInGame",         "lastTreasureGeneration", "nextShopRefresh",
    "shopMaterialsTypes", "shopMaterialsQuantities", "shopSlotInSale",      "shopSaleAmount",
};

// Decides both which fields are copied into the live record and which are written to the store, so
// the two steps cover the same set. The names are compared as text: an entry of the list that
// matches no field protects nothing.
bool Restored(const PlayerRecord::Field& f) {
    if (f.encoding == PlayerRecord::Encoding::NotStored) return false;
    for (std::string_view kept : kKeptOnDevice)
        if (kept == f.name) return false;
    return true;
}

// Every key of the store with its value, to put back when a restore cannot be flushed.
struct StoreSnapshot {
    // number is filled for the Int kind, text for the others.
    struct Entry {
        std::string key;
        eng::KeyValueStore::Kind kind;
        int32_t number = 0;
        std::string text;
    };
    std::vector<Entry> entries;

    static StoreSnapshot Take(const eng::KeyValueStore& store) {
        StoreSnapshot s;
        for (const std::string& key : store.Keys()) {
            Entry e{key, store.KindOf(key), 0, {}};
            if (e.kind == eng::KeyValueStore::Kind::Int) e.number = store.GetInt(key);
            else e.text = store.GetString(key);
            s.entries.push_back(std::move(e));
        }
        return s;
    }
    // Removes the keys that were added since the snapshot, then writes every old value again,
    // which also brings back changed and deleted keys.
    void PutBack(eng::KeyValueStore& store) const {
        for (const std::string& key : store.Keys()) {
            bool known = false;
            for (const Entry& e : entries) known = known || e.key == key;
            if (!known) store.DeleteKey(key);
        }
        for (const Entry& e : entries) {
            if (e.kind == eng::KeyValueStore::Kind::Int) store.SetInt(e.key, e.number);
            else store.SetString(e.key, e.text);
        }
    }
};

}  // namespace

CloudSave::CloudSave() = default;

CloudSave::~CloudSave() {
    *alive_ = false;
    if (service) service->CancelAll();
}

void CloudSave::Update() {
    // Polled here for as long as the component is updated, whether or not the window is open.
    if (service) service->Poll();
}

// A window that was never assigned counts as closed, here and in the two below.
bool CloudSave::shown() const { return menuWindow && menuWindow->isOpen(); }
bool CloudSave::confirmShown() const { return confirmWindow && confirmWindow->isOpen(); }
bool CloudSave::restartShown() const { return restartGame && restartGame->isOpen(); }

// Every state of the window goes through here, so buttons and text change together. _text is a
// localisation key; an empty one hides the line. The state is also kept in members, set before the
// widgets, so it holds even where a widget is missing.
void CloudSave::SetMessageStatus(bool _saveButton, bool _loadButton, const std::string& _text, eng::Color _color,
                                 bool _closeButton) {
    save_ = _saveButton;
    load_ = _loadButton;
    close_ = _closeButton;
    statusKey_ = _text;
    if (saveButton) saveButton->SetInteractable(_saveButton);
    if (loadButton) loadButton->SetInteractable(_loadButton);
    if (closeButtonn) closeButtonn->SetInteractable(_closeButton);
    if (statusText) {
        statusText->SetText(_text.empty() ? std::string() : eng::Localisation::Get(_text));
        statusText->SetColor(_color);
        statusText->gameObject()->SetActive(!_text.empty());
    }
}

// The only state that enables backup and restore. After either has run, successful or not, both
// buttons stay off until Show is called again.
void CloudSave::SignedInStatus() { SetMessageStatus(true, true, "", kWhite, true); }

void CloudSave::Show() {
    if (menuWindow) menuWindow->Show(0);
    // Closing is blocked while connecting, so each way out of this method, and the sign-in answer,
    // must set a state that allows it again.
    SetMessageStatus(false, false, "UI_cloudsave_connecting", kRed, false);
    if (!service) {
        eng::Log::Warn("cloud: this platform has no saved-games service");
        SetMessageStatus(false, false, "UI_cloudsave_failed", kRed, true);
        return;
    }
    if (service->signedIn()) {
        SignedInStatus();
        return;
    }
    // The callback holds only a weak reference, so an answer that arrives after this object is
    // gone finds it expired and touches nothing.
    std::weak_ptr<bool> alive = alive_;
    service->SignIn([this, alive](bool success) {
        if (alive.expired()) return;
        if (success) SignedInStatus();
        else SetMessageStatus(false, false, "UI_cloudsave_failed", kRed, true);
    });
}

// Nothing is written yet: this notes the choice and asks. The work starts in OpenSaveFile.
void CloudSave::SaveGameToCloud() {
    isSaving = true;
    if (confirmText) confirmText->SetText(eng::Localisation::Get("UI_cloudsave_confirm_backup"));
    if (confirmWindow) confirmWindow->Show(0);
}

void CloudSave::LoadGameFromCloud() {
    isSaving = false;
    if (confirmText) confirmText->SetText(eng::Localisation::Get("UI_cloudsave_confirm_restore"));
    if (confirmWindow) confirmWindow->Show(0);
}

// isSaving keeps its value; the next choice sets it anew before the window opens.
void CloudSave::CancelConfirm() {
    if (confirmWindow) confirmWindow->Hide(0);
}

void CloudSave::Close() {
    if (menuWindow) menuWindow->Hide(0);
}

void CloudSave::OpenSaveFile() {
    if (confirmWindow) confirmWindow->Hide(0);
    // Tested again, because the sign-in seen by Show may have ended by the time the player
    // confirms.
    if (!service || !service->signedIn()) {
        SetMessageStatus(false, false, "UI_cloudsave_not_connected", kRed, true);
        return;
    }
    // The folder and the WebDAV collection need no opening of their own: the saved game is
    // there for reading or writing once signed in.
    SaveGameOpened(true);
}

void CloudSave::SaveGameOpened(bool _success) {
    if (!_success) {
        SetMessageStatus(false, false, isSaving ? "UI_cloudsave_backup_failed" : "UI_cloudsave_restore_failed", kRed,
                         true);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    if (isSaving) {
        // All three buttons are off while the request runs, which keeps a second one from being
        // started here; SaveUpdate brings the close button back.
        SetMessageStatus(false, false, "UI_cloudsave_saving", kWhite, false);
        const std::string payload = GetSaveString();
        // An empty payload means the record could not be serialised. Stopping here leaves the
        // earlier backup as it was.
        if (payload.empty()) {
            SaveUpdate(false);
            return;
        }
        // The time goes into the header as the description, which CloudRecord::Read passes over.
        const std::string text = CloudRecord::Frame(payload, eng::Clock::Now().ToIso8601());
        service->Write(saveFileName, text, [this, alive](eng::SavedGames::Status status, const std::string&) {
            if (!alive.expired()) SaveUpdate(status == eng::SavedGames::Status::Success);
        });
        return;
    }
    SetMessageStatus(false, false, "UI_cloudsave_reading", kWhite, false);
    // Any status other than Success counts as a failed read, and the data is then not looked at.
    service->Read(saveFileName, [this, alive](eng::SavedGames::Status status, const std::string& data) {
        if (!alive.expired()) SaveRead(status == eng::SavedGames::Status::Success, data);
    });
}

void CloudSave::SaveUpdate(bool _success) {
    if (_success) SetMessageStatus(false, false, "UI_cloudsave_backup_success", kGreen, true);
    else SetMessageStatus(false, false, "UI_cloudsave_backup_failed", kRed, true);
}

void CloudSave::SaveRead(bool _success, const std::string& _data) {
    if (_success) LoadSaveString(_data);
    else SetMessageStatus(false, false, "UI_cloudsave_restore_failed", kRed, true);
}

// Takes the live record in memory, not the values in the store.
std::string CloudSave::GetSaveString() const { return CloudRecord::Payload(Globals::playerStats); }

// Works in three steps: check the text, write it to the device, ask for the restart. A text that
// fails the check changes nothing. The limits come from the live record, so its arrays must have
// their proper sizes before this is called.
void CloudSave::LoadSaveString(const std::string& _save) {
    std::string why;
    const std::optional<PlayerStats> restored =
        CloudRecord::Read(_save, CloudRecord::Limits::Of(Globals::playerStats), why);
    if (!restored) {
        eng::Log::Warn("cloud: the saved game is not restored: %s", why.c_str());
        SetMessageStatus(false, false, "UI_cloudsave_restore_failed", kRed, true);
        return;
    }
    if (!SaveToDevice(*restored)) {
        SetMessageStatus(false, false, "UI_cloudsave_restore_failed", kRed, true);
        return;
    }
    SetMessageStatus(false, false, "UI_cloudsave_restore_success", kGreen, true);
    // Shown only after the restored record has been flushed, since the restart reads from the
    // store.
    if (restartGame) restartGame->Show(0);
}

bool CloudSave::SaveToDevice(const PlayerStats& _restored) {
    eng::KeyValueStore* store = LoadSave::store;
    if (!store) {
        eng::Log::Warn("cloud: no store to restore into");
        return false;
    }
    // Both copies must be taken before the first change: one undoes the store, the other the live
    // record.
    const StoreSnapshot before = StoreSnapshot::Take(*store);
    const PlayerStats previous = Globals::playerStats;
    PlayerStats& ps = Globals::playerStats;
    // Fields left out by Restored keep the device's value, so a restore does not bring back an
    // older shop or treasure timer.
    for (const PlayerRecord::Field& f : PlayerRecord::Fields())
        if (Restored(f)) std::visit([&](auto member) { ps.*member = _restored.*member; }, f.member);
    // Every key first, then one flush: a failure leaves no half-restored record behind.
    for (const PlayerRecord::Field& f : PlayerRecord::Fields())
        if (Restored(f)) LoadSave::SaveField(f, false);
    // The zeroing of the hero lists further down must stay behind this flush, or zeros could reach
    // the store in place of the restored values.
    if (!store->Flush()) {
        eng::Log::Warn("cloud: the restored record could not be written; the store is left as it was");
        before.PutBack(*store);
        // Put back as well, so that memory and store agree again and play can go on with the old
        // record.
        Globals::playerStats = previous;
        return false;
    }
    // The heroes are read back from the store by the restart, which the modal window asks for.
    for (auto* v : {&ps.exp, &ps.level, &ps.HP, &ps.strength, &ps.initiative, &ps.unlockedCharacter})
        *v = std::vector<int32_t>(4, 0);
    // From here until the restart the hero lists in memory hold four zeros each, while the store
    // has the real values.
    eng::Log::Info("cloud: the record is restored; the game restarts");
    return true;
}

// Cleans up before asking for the restart. The pointer is cleared right after Destroy so that
// GameManager does not keep a destroyed object. Each part is skipped when its object does not
// exist.
void CloudSave::RestartGame() {
    if (GameManager* gm = GameManager::instance; gm && gm->immortals()) {
        gm->immortals()->Destroy();
        gm->SetImmortals(nullptr);
    }
    if (SoundManager::instance) SoundManager::instance->StopMusic();
    if (eng::Session* s = eng::Session::current()) s->RequestRestart();
}

}  // namespace korvun
