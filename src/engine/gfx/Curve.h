#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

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
    static bool FromJson(const nlohmann::json& j, Curve& out);
};

// Named curves from data/curves.json, so tweens take their shapes from data.
class CurveLibrary {
public:
    static bool Load(const std::string& file);
    // The named curve, or the linear curve (logged once) when there is none.
    static const Curve& Get(const std::string& name);
    static void Set(const std::string& name, Curve c);
    static void Clear();

private:
    static std::map<std::string, Curve>& curves();
};

}  // namespace eng
