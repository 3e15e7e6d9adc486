#pragma once
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/PlayerStats.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Button;
class SavedGames;
class Text;
}  // namespace eng

namespace korvun {

class MenuWindow;

// The cloud backup window: copies the whole player record to one saved game of the platform's
// saved-games service and brings it back. A restore checks the whole saved text first, writes
// every key of the record with one flush, and then only a restart (a modal window) goes on.
class CloudSave : public eng::Component, public SingleInstance<CloudSave> {
public:
    MenuWindow* menuWindow = nullptr;
    MenuWindow* confirmWindow = nullptr;
    MenuWindow* restartGame = nullptr;
    eng::Button *saveButton = nullptr, *loadButton = nullptr, *closeButtonn = nullptr;
    eng::Text* statusText = nullptr;
    eng::Text* confirmText = nullptr;
    std::string saveFileName = "SagaOfKorvunSave";
    bool isSaving = false;

    // The saved-games service of this run, set by the session; none: sign-in fails.
    static inline eng::SavedGames* service = nullptr;

    void Show();
    void SaveGameToCloud();
    void LoadGameFromCloud();
    // The confirmation's yes and no.
    void OpenSaveFile();
    void CancelConfirm();
    void RestartGame();
    void Close();

    void SetMessageStatus(bool _saveButton, bool _loadButton, const std::string& _text, eng::Color _color,
                          bool _closeButton);
    void SaveGameOpened(bool _success);
    void SaveRead(bool _success, const std::string& _data);
    void SaveUpdate(bool _success);
    void LoadSaveString(const std::string& _save);
    std::string GetSaveString() const;
    // Writes the fields a restore brings back into the store and flushes once; on failure the
    // store and the record in memory are as they were.
    bool SaveToDevice(const PlayerStats& _restored);

    // What the window shows, for the driver.
    const std::string& statusKey() const { return statusKey_; }
    bool saveEnabled() const { return save_; }
    bool loadEnabled() const { return load_; }
    bool closeEnabled() const { return close_; }
    bool shown() const;
    bool confirmShown() const;
    bool restartShown() const;

    CloudSave();
    ~CloudSave() override;

protected:
    void Update() override;

private:
    void SignedInStatus();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string statusKey_;
    bool save_ = false, load_ = false, close_ = true;
};

}  // namespace korvun
