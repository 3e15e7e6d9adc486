#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// Where the key-value store keeps its values between runs. The store holds the cache and the
// dirty set; a back end only loads everything at open and commits batches of changes.
class StoreBackend {
public:
    using Value = std::variant<int32_t, std::string>;
    using Values = std::map<std::string, Value>;
    struct Change {
        std::string key;
        std::optional<Value> value;  // none: the key is deleted
    };

    virtual ~StoreBackend() = default;
    // Every stored value. False when nothing can be kept: the store then works in memory.
    virtual bool Load(Values& out) = 0;
    // Writes the changes as one unit, all or nothing; an erase of everything comes first when
    // clearFirst. False (with why) keeps the changes pending in the store.
    virtual bool Commit(bool clearFirst, const std::vector<Change>& changes, std::string& why) = 0;
    // A readable name for the log: the file, or what stands in for it.
    virtual const std::string& path() const = 0;
    // Refreshes the last good copy when the store changed since it was made; cheap otherwise.
    // A store that fails its check is never copied.
    virtual void Backup() {}
    // Loaded, but nothing can be written back (a read-only folder or file).
    virtual bool readOnly() const { return false; }
};

}  // namespace eng
