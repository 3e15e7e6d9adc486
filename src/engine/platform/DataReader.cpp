/*
 * Loads JSON data files and hands out their values with type and range checks, collecting every
 * complaint in a shared report instead of throwing at the caller. A reader owns the parsed
 * document; nodes are light views that hold the reader, a pointer into its document and the path
 * walked so far. A null value pointer means the value is absent, and the typed getters test for
 * that before they look at the kind and then the range. Failures end in one report line naming
 * file and path, so a caller can read a whole file and learn of all its problems at once.
 */
#include "engine/platform/DataReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace eng {

using nlohmann::json;

std::optional<std::string> ReadDataFile(const std::string& dataDir, const std::string& name) {
    return Assets::ReadText(dataDir + "/" + name);
}

std::vector<std::string> ListDataFiles(const std::string& folder, const std::string& extension, bool& readable) {
    std::vector<std::string> names;
    const auto listed = Assets::ListFiles(folder);
    readable = listed.has_value();
    if (!listed) return names;
    for (const std::string& name : *listed) {
        // The name must be longer than the extension, so a file called just ".json" is not listed
        // for ".json".
        const bool matches = extension.empty() ||
                             (name.size() > extension.size() && name.ends_with(extension));
        if (matches) names.push_back(name);
    }
    // Sorted so that the result does not depend on the order in which the asset source lists the
    // folder.
    std::sort(names.begin(), names.end());
    return names;
}

void DataReport::Add(const std::string& file, const std::string& path, const std::string& message) {
    lines_.push_back(path.empty() ? file + ": " + message : file + ": " + path + ": " + message);
}

void DataReport::Log() const {
    for (const auto& line : lines_) Log::Error("%s", line.c_str());
}

namespace {

// Only here to learn where and why a text that failed to parse went wrong.
class ErrorOnly : public json::json_sax_t {
public:
    std::string message;
    // This and the other value callbacks return true only to keep the parser going until it meets
    // the error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without its tag.
        if (const size_t tag = message.find("] "); message.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
            message.erase(0, tag + 2);
        // False stops the parse, so the message stays that of the first error.
        return false;
    }
};

}  // namespace

// Leaves doc_ null, so a reader made this way has an absent root. The size of the report is noted
// here, and problems() counts from it; whatever should count as this reader's problem must be
// added after this has run.
DataReader::DataReader(std::string file, DataReport& report)
    : file_(std::move(file)), report_(&report), before_(report.size()) {}

DataReader::DataReader(std::string file, const std::string& text, DataReport& report)
    : DataReader(std::move(file), report) {
    try {
        // With exceptions switched off, a syntax error comes back as a discarded value that
        // carries no reason. Only then is the text parsed a second time, with ErrorOnly, to get
        // the line and column.
        json doc = json::parse(text, nullptr, false);
        if (!doc.is_discarded()) {
            doc_ = std::make_unique<json>(std::move(doc));
            return;
        }
        ErrorOnly why;
        json::sax_parse(text, &why);
        report.Add(file_, "", "not valid JSON (" + (why.message.empty() ? std::string("malformed") : why.message) + ")");
    } catch (const std::exception& e) {
        // Other exceptions end as a report line as well, and the reader is left without a
        // document, just as after a syntax error.
        report.Add(file_, "", std::string("cannot be read (") + e.what() + ")");
        doc_.reset();
    }
}

DataReader DataReader::Open(const std::string& dataDir, const std::string& name, DataReport& report) {
    const std::string file = dataDir + "/" + name;
    if (std::optional<std::string> text = ReadDataFile(dataDir, name)) return DataReader(file, *text, report);
    // The reader is made before the line is added, so that its problems() counts the unreadable
    // file. In the other order it would report zero.
    DataReader missing(file, report);
    report.Add(file, "", "cannot be read");
    return missing;
}

// Splits at the last slash: "a/b/c.json" opens "c.json" in "a/b". A bare "c.json" is looked up in
// ".", and the report then names it "./c.json".
DataReader DataReader::OpenPath(const std::string& path, DataReport& report) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return Open(".", path, report);
    return Open(path.substr(0, slash), path.substr(slash + 1), report);
}

// The move constructor and destructor are defined here because the header only forward-declares
// the json type, and destroying the unique_ptr needs the full one. Nodes keep the address of the
// reader they came from, so call root() once the reader is in its final place, not before moving
// it.
DataReader::DataReader(DataReader&&) noexcept = default;
DataReader::~DataReader() = default;

DataNode DataReader::root() const { return DataNode(this, doc_.get(), ""); }

// A default-made node has no reader, so the returned reference needs a string that outlives the
// call.
const std::string& DataNode::file() const {
    static const std::string none;
    return reader_ ? reader_->file() : none;
}

bool DataNode::isObject() const { return value_ && value_->is_object(); }
bool DataNode::isArray() const { return value_ && value_->is_array(); }
bool DataNode::isString() const { return value_ && value_->is_string(); }

// A failed lookup still returns a node with the extended path, so chained lookups need no checks
// in between and a later complaint names the exact place. From the root, "areas" gives the path
// "areas"; an index and then a key extend it to "areas[0].floors". The lookup uses find, which
// never adds the key to the document.
DataNode DataNode::operator[](const std::string& key) const {
    std::string path = path_.empty() ? key : path_ + "." + key;
    if (!isObject()) return DataNode(reader_, nullptr, std::move(path));
    auto it = value_->find(key);
    return DataNode(reader_, it == value_->end() ? nullptr : &*it, std::move(path));
}

DataNode DataNode::operator[](size_t index) const {
    std::string path = path_ + "[" + std::to_string(index) + "]";
    if (!isArray() || index >= value_->size()) return DataNode(reader_, nullptr, std::move(path));
    return DataNode(reader_, &(*value_)[index], std::move(path));
}

// The library's own size() answers 1 for a plain number or string, hence the test for a container
// first.
size_t DataNode::size() const { return value_ && (value_->is_array() || value_->is_object()) ? value_->size() : 0; }

std::vector<DataNode> DataNode::Elements() const {
    std::vector<DataNode> out;
    if (!isArray()) return out;
    out.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) out.push_back((*this)[i]);
    return out;
}

std::vector<std::string> DataNode::Keys() const {
    std::vector<std::string> out;
    if (!isObject()) return out;
    for (auto it = value_->begin(); it != value_->end(); ++it) out.push_back(it.key());
    return out;
}

void DataNode::Problem(const std::string& message) const {
    if (reader_) reader_->report().Add(reader_->file(), path_, message);
}

// Counts the whole shared report, including lines from other readers, so only the difference
// between two calls says something about the part read in between.
size_t DataNode::problemCount() const { return reader_ ? reader_->report().size() : 0; }

std::string DataNode::Kind() const {
    if (!value_) return "nothing";
    switch (value_->type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a boolean";
        // 5.0, and a whole number too long for 64 bits, are read as floats: say which.
        case json::value_t::number_float: {
            const double d = value_->get<double>();
            if (std::trunc(d) != d) return "a fractional number";
            return std::fabs(d) < 9.2e18 ? "a number written with a fraction" : "a number too large to read whole";
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        default: return "something else";
    }
}

// Passes ok through and reports on failure, so callers can test and complain in one expression. A
// list expected where the text "abc" stands gives: expected a list, found a string "abc".
bool DataNode::Expect(bool ok, const char* expected) const {
    if (ok) return true;
    std::string found = Kind();
    // A short scalar is quoted, so the line shows what to mend.
    if (value_ && value_->is_primitive() && !value_->is_null()) {
        const std::string text = value_->dump();
        if (text.size() <= 40) found += " " + text;
    }
    Problem(std::string("expected ") + expected + ", found " + found);
    return ok;
}

bool DataNode::ExpectObject(bool required) const {
    // Absence is a null pointer, while a JSON null is a present value. A field written as null is
    // therefore reported as the wrong kind even when it is optional; the other getters treat it
    // the same way.
    if (!value_) {
        if (required) Problem("missing (expected an object)");
        return false;
    }
    return Expect(value_->is_object(), "an object");
}

// Checks presence, then kind, then length, and stops at the first failure, so one call adds at
// most one line. The minimum length also holds for an optional list once it is present.
bool DataNode::ExpectArray(bool required, size_t minSize) const {
    if (!value_) {
        if (required) Problem(minSize > 0 ? "missing (expected a list of at least " + std::to_string(minSize) + ")"
                                          : std::string("missing (expected a list)"));
        return false;
    }
    if (!Expect(value_->is_array(), "a list")) return false;
    if (value_->size() < minSize) {
        Problem(minSize == 1 ? std::string("expected at least one entry, found none")
                             : "expected at least " + std::to_string(minSize) + " entries, found " +
                                   std::to_string(value_->size()));
        return false;
    }
    return true;
}

bool DataNode::Bool(bool fallback) const {
    if (!value_) return fallback;
    return Expect(value_->is_boolean(), "true or false") ? value_->get<bool>() : fallback;
}

namespace {

// Words the allowed range for messages. A bound at or beyond the limits of int counts as no bound
// and is left out: 1 to 1000 reads "a whole number from 1 to 1000", while 0 to INT_MAX reads "a
// whole number of at least 0". Ten significant digits are enough to write any int in full.
std::string Bounds(double min, double max, bool whole) {
    char buf[128];
    const char* what = whole ? "a whole number" : "a number";
    // Wide enough that a bound such as 1000000 is written out, not as 1e+06.
    if (min <= INT_MIN && max >= INT_MAX)
        std::snprintf(buf, sizeof buf, "%s", what);
    else if (max >= INT_MAX)
        std::snprintf(buf, sizeof buf, "%s of at least %.10g", what, min);
    else if (min <= INT_MIN)
        std::snprintf(buf, sizeof buf, "%s of at most %.10g", what, max);
    else
        std::snprintf(buf, sizeof buf, "%s from %.10g to %.10g", what, min, max);
    return buf;
}

}  // namespace

std::optional<int> DataNode::RequiredInt(int min, int max) const {
    if (!value_) {
        Problem("missing (expected " + Bounds(min, max, true) + ")");
        return std::nullopt;
    }
    const std::string expected = Bounds(min, max, true);
    // The test accepts signed and unsigned integers but not floats, so 5.0 is refused although its
    // value is whole.
    if (!Expect(value_->is_number_integer(), expected.c_str())) return std::nullopt;
    // Compared wide, so a huge value cannot wrap into range.
    bool inRange;
    if (value_->is_number_unsigned()) {
        const uint64_t u = value_->get<uint64_t>();
        // The bounds are converted to unsigned only when they are not negative. A min of -5 would
        // otherwise become a huge number and push a valid 3 out of range.
        inRange = max >= 0 && u <= static_cast<uint64_t>(max) && (min <= 0 || u >= static_cast<uint64_t>(min));
    } else {
        const int64_t v = value_->get<int64_t>();
        inRange = v >= min && v <= max;
    }
    if (!inRange) {
        Problem("expected " + expected + ", found " + value_->dump());
        return std::nullopt;
    }
    return static_cast<int>(value_->get<int64_t>());
}

// Handles absence itself, so that stays silent, and leaves a present value to RequiredInt, which
// reports a bad one. The fallback is not checked against the range.
int DataNode::Int(int fallback, int min, int max) const {
    if (!value_) return fallback;
    return RequiredInt(min, max).value_or(fallback);
}

float DataNode::Float(float fallback, float min, float max) const {
    if (!value_) return fallback;
    const std::string expected = Bounds(min, max, false);
    if (!Expect(value_->is_number(), expected.c_str())) return fallback;
    const double d = value_->get<double>();
    // NaN would slip through both comparisons, since each is false for it, so finiteness is tested
    // separately. The range is checked as a double, before narrowing to float.
    if (!std::isfinite(d) || d < min || d > max) {
        Problem("expected " + expected + ", found " + value_->dump());
        return fallback;
    }
    return static_cast<float>(d);
}

std::string DataNode::String(const std::string& fallback, bool allowEmpty) const {
    if (!value_) return fallback;
    if (!Expect(value_->is_string(), allowEmpty ? "a string" : "a non-empty string")) return fallback;
    const auto& s = value_->get_ref<const std::string&>();
    if (!allowEmpty && s.empty()) {
        Problem("expected a non-empty string");
        return fallback;
    }
    return s;
}

std::optional<std::string> DataNode::RequiredString() const {
    if (!value_) {
        Problem("missing (expected a non-empty string)");
        return std::nullopt;
    }
    if (!Expect(value_->is_string(), "a non-empty string")) return std::nullopt;
    const auto& s = value_->get_ref<const std::string&>();
    if (s.empty()) {
        Problem("expected a non-empty string");
        return std::nullopt;
    }
    return s;
}

// Does nothing on a value that is not an object; ExpectObject is the call that reports that. Each
// stray key is looked up again as a node, so that its line carries the full path to the misspelt
// field.
void DataNode::OnlyKeys(std::initializer_list<std::string_view> keys) const {
    if (!isObject()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) (*this)[it.key()].Problem("unknown field");
}

}  // namespace eng
