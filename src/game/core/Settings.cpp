/*
 * Keeps the settings as a map from name to string and checks a settings file against a table of
 * known names. Load empties the map, lets Read fill it and then logs the problems that were found.
 * Value, Link and MakerPage look names up in that same map, where a missing name and an empty
 * value give the same result.
 */
#include "game/core/Settings.h"

#include "engine/platform/DataReader.h"
#include "engine/platform/Http.h"
#include "engine/platform/UrlOpener.h"

namespace korvun {

std::map<std::string, std::string>& Settings::values() {
    // A local static is built on first use, so the map exists whenever a caller asks for it, even
    // during the start-up of other static objects.
    static std::map<std::string, std::string> v;
    return v;
}

void Settings::Load(const std::string& file) {
    eng::DataReport report;
    // Values from an earlier Load or from Set do not outlast this one, so Set has to come after
    // Load.
    values().clear();
    // The result is not needed here: what could be read is in the map.
    Read(eng::DataReader::OpenPath(file, report), values());
    report.Log();
}

namespace {

enum class Kind { Text, Address, SavedGamesAddress, Choice };
struct Known {
    const char* name;
    Kind kind;
    // Places left over stay null and are skipped when the words are compared.
    const char* choices[2] = {};
};
// Every setting the game reads, with the values it can use.
const Known kKnown[] = {
    {"makerWebsite", Kind::Address},
    {"fileServer", Kind::Address},
    {"messageFeed", Kind::Address},
    {"adverts", Kind::Choice, {"on", "off"}},
    {"savedGames", Kind::Choice, {"folder", "webdav"}},
    {"savedGames.folder", Kind::Text},
    {"savedGames.webdav.url", Kind::SavedGamesAddress},
    {"savedGames.webdav.user", Kind::Text},
    {"savedGames.webdav.passwordFile", Kind::Text},
    {"link.facebook", Kind::Address},
    {"link.twitter", Kind::Address},
    {"link.developerPage", Kind::Address},
    {"link.storePage", Kind::Address},
};

// Empty means "not set" for every setting; otherwise the reason the value cannot be used.
std::string Fault(const Known& known, const std::string& value) {
    if (value.empty()) return {};
    switch (known.kind) {
        case Kind::Text: return {};
        case Kind::Address:
            return eng::UrlOpener::IsSafe(value) ? std::string() : "expected an absolute http or https address with a host, or \"\"";
        case Kind::SavedGamesAddress:
            if (!eng::UrlOpener::IsSafe(value)) return "expected an absolute https address with a host, or \"\"";
            // rfind limited to position 0 can match only at the start, so this is a prefix test.
            // The host matters only when the prefix is missing.
            if (value.rfind("https://", 0) != 0 && !eng::Http::IsLoopbackHost(eng::Http::HostOf(value)))
                return "expected https (plain http only to this machine: 127.0.0.1, localhost, [::1])";
            return {};
        case Kind::Choice: {
            // Grows while the words are compared, so that the message is ready if none matches:
            // "on" or "off".
            std::string list;
            for (const char* c : known.choices) {
                if (!c) continue;
                if (value == c) return {};
                list += list.empty() ? std::string("\"") + c + "\"" : std::string(" or \"") + c + "\"";
            }
            return "expected " + list;
        }
    }
    return {};
}

}  // namespace

bool Settings::Read(const eng::DataReader& data, std::map<std::string, std::string>& into) {
    const eng::DataNode root = data.root();
    if (!data.parsed() || !root.ExpectObject()) return false;
    // Problems may have been counted before this call, so success means that the count has not
    // grown.
    const size_t before = root.problemCount();
    for (const std::string& key : root.Keys()) {
        const eng::DataNode value = root[key];
        const Known* known = nullptr;
        for (const Known& k : kKnown)
            if (key == k.name) known = &k;
        if (!known) {
            value.Problem("unknown setting");
            continue;
        }
        if (!value.isString()) {
            value.Problem("expected a string (an address, or \"\" for none)");
            continue;
        }
        // A value the game cannot use is still kept: where it is read, it is logged and the
        // default taken, as for a --setting.
        into[key] = value.String("");
        if (const std::string fault = Fault(*known, into[key]); !fault.empty())
            value.Problem(fault + ", found \"" + into[key] + "\"");
    }
    return root.problemCount() == before;
}

std::string Settings::Value(const std::string& name) {
    // find, unlike operator[], adds no empty entry for a name that is not set.
    auto it = values().find(name);
    return it == values().end() ? std::string() : it->second;
}

std::string Settings::Link(const std::string& name) { return Value("link." + name); }

std::string Settings::MakerPage(const std::string& path) {
    std::string site = Value("makerWebsite");
    // Without a site there is no page, rather than a bare path. Otherwise one slash is ensured at
    // the join: "site" and "site/" with "page" both give "site/page", so the path should not begin
    // with a slash.
    if (site.empty()) return {};
    if (site.back() != '/') site += '/';
    return site + path;
}

}  // namespace korvun
