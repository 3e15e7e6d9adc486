#pragma once
#include <functional>
#include <string>

namespace eng::web {

// The store's folder lives in the browser's IndexedDB through emscripten's IDBFS: loaded once
// before the game starts, written back after every flush. Writing back is asynchronous (one
// IndexedDB transaction, issued at once); never two at once: a request during a write queues one
// more, which then takes everything.
class StoreSync {
public:
    // Mounts IDBFS on the folder and reads what IndexedDB holds; `loaded` runs when that is
    // done (ok false: the folder works in memory only, logged).
    static void Load(const std::string& folder, std::function<void(bool ok)> loaded);
    // Writes the folder back to IndexedDB, now or after the write in progress.
    static void Request();
    static bool busy() { return syncing_; }
    static bool queued() { return queued_; }
    // Writes finished since the start, for the log and the tests.
    static int completed() { return completed_; }

    // From the page's script.
    static void OnLoaded(int error);
    static void OnSynced(int error);

private:
    static void Start();
    static inline bool mounted_ = false;
    static inline bool syncing_ = false;
    static inline bool queued_ = false;
    static inline int completed_ = 0;
    static inline std::string folder_;
    static inline std::function<void(bool)> loaded_;
};

}  // namespace eng::web
