#pragma once
#include <map>
#include <string>
#include <vector>

namespace eng {

class DataNode;
class DataReader;

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A motion curve as the editor makes them: keyframes joined by cubic Hermite pieces,
// clamped to the first and last key outside their range.
class Curve {
public:
    std::vector<Keyframe> keys;
    float Evaluate(float t) const;

    static Curve Linear();             // 0 -> 1
    static Curve EaseInOut();          // 0 -> 1, flat at both ends
    static Curve Constant(float value);
    // {"keys": [[time, value, inTangent, outTangent], ...]} or a preset name: "linear", "easeInOut".
    // A malformed curve is reported with its path, and then false.
    static bool Read(const DataNode& j, Curve& out);
};

// Named curves from data/curves.json, so tweens take their shapes from data.
class CurveLibrary {
public:
    // Adds the curves of that file (data/curves.json); a malformed one is logged and skipped.
    static bool Load(const std::string& file);
    // Reads the curves of a file into a table; problems go to the reader's report.
    static bool Read(const DataReader& data, std::map<std::string, Curve>& into);
    // The named curve, or the linear curve (logged once) when there is none.
    static const Curve& Get(const std::string& name);
    static void Set(const std::string& name, Curve c);
    static void Clear();

private:
    static std::map<std::string, Curve>& curves();
};

}  // namespace eng
