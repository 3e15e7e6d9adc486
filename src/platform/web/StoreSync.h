#pragma once
#include <functional>
#include <string>

namespace eng::web {

// The store's folder lives in the browser's IndexedDB through emscripten's IDBFS: loaded once
// before the game starts, written back after every flush and once more when the page is hidden.
// Each write is one IndexedDB transaction issued and committed in the task of the flush: a tab
// closed right after a flush has its write already under way. IndexedDB runs read-write
// transactions on the same store one after another in the order they were made, so two writes
// never run at once and the last flush is what stays.
class StoreSync {
public:
    // Mounts IDBFS on the folder and reads what IndexedDB holds; `loaded` runs when that is
    // done (ok false: the folder works in memory only, logged).
    static void Load(const std::string& folder, std::function<void(bool ok)> loaded);
    // Writes the folder back to IndexedDB.
    static void Request();
    // Writes issued and not yet finished.
    static int inFlight() { return inFlight_; }
    // Writes finished since the start, for the log and the tests.
    static int completed() { return completed_; }

    // From the page's script.
    static void OnLoaded(int error);
    static void OnSynced(int error);

private:
    static inline bool mounted_ = false;
    static inline int inFlight_ = 0;
    static inline int completed_ = 0;
    static inline std::string folder_;
    static inline std::function<void(bool)> loaded_;
};

}  // namespace eng::web
