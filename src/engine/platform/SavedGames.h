#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A place outside the machine's own store that keeps copies of the player's record (the cloud
// backup). Each copy is a named blob with the time it was written.
class SavedGames {
public:
    struct Entry {
        std::string name;
        int64_t writtenTicks = 0;  // DateTime ticks, UTC
        size_t size = 0;
    };

    virtual ~SavedGames() = default;
    virtual bool available() const = 0;
    virtual std::vector<Entry> List() = 0;
    virtual std::optional<std::string> Read(const std::string& name) = 0;
    virtual bool Write(const std::string& name, const std::string& data, int64_t writtenTicks) = 0;
    virtual bool Remove(const std::string& name) = 0;
};

}  // namespace eng
