#pragma once
#include <string>

namespace eng {
class KeyValueStore;
}

namespace korvun {

// Knows how the player record is laid out in the key-value store.
class LoadSave {
public:
    // The store of this run, set up by the session before any scene exists.
    static inline eng::KeyValueStore* store = nullptr;
    static inline const std::string prefKey = "";

    static void LoadAll();
    static void SaveSelectedCharacter(bool _withSave = false);
    static void SaveFinishedDungeon(bool _withSave);
    static void SaveOptions(bool _withSave);
    static void SaveLegalNotice(bool _withSave);
    static void SaveReviewed(bool _withSave);
    static void SaveStatistics(bool _withSave);

    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    static void Flush();
};

}  // namespace korvun
