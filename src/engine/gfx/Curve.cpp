#include "engine/gfx/Curve.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Log.h"

namespace eng {

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Linear() { return Curve{{{0, 0, 1, 1}, {1, 1, 1, 1}}}; }
Curve Curve::EaseInOut() { return Curve{{{0, 0, 0, 0}, {1, 1, 0, 0}}}; }
Curve Curve::Constant(float v) { return Curve{{{0, v, 0, 0}, {1, v, 0, 0}}}; }

bool Curve::FromJson(const nlohmann::json& j, Curve& out) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name == "linear") out = Linear();
        else if (name == "easeInOut") out = EaseInOut();
        else return false;
        return true;
    }
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) return false;
    Curve c;
    for (const auto& k : j["keys"]) {
        if (!k.is_array() || k.size() < 2 || k.size() > 4) return false;
        for (const auto& v : k)
            if (!v.is_number()) return false;
        Keyframe kf{k[0].get<float>(), k[1].get<float>(), k.size() > 2 ? k[2].get<float>() : 0.0f,
                    k.size() > 3 ? k[3].get<float>() : 0.0f};
        if (!c.keys.empty() && kf.time < c.keys.back().time) return false;
        c.keys.push_back(kf);
    }
    out = std::move(c);
    return true;
}

std::map<std::string, Curve>& CurveLibrary::curves() {
    static std::map<std::string, Curve> c;
    return c;
}

void CurveLibrary::Clear() { curves().clear(); }
void CurveLibrary::Set(const std::string& name, Curve c) { curves()[name] = std::move(c); }

bool CurveLibrary::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Error("%s: cannot be read; curves fall back to linear", file.c_str());
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("%s: expected an object of named curves", file.c_str());
        return false;
    }
    bool good = true;
    for (const auto& [name, value] : j.items()) {
        Curve c;
        if (!Curve::FromJson(value, c)) {
            Log::Error("%s: curve %s is malformed", file.c_str(), name.c_str());
            good = false;
            continue;
        }
        curves()[name] = std::move(c);
    }
    return good;
}

const Curve& CurveLibrary::Get(const std::string& name) {
    auto it = curves().find(name);
    if (it != curves().end()) return it->second;
    static std::set<std::string> reported;
    if (reported.insert(name).second) Log::Warn("no curve named %s; using a linear one", name.c_str());
    static const Curve linear = Curve::Linear();
    return linear;
}

}  // namespace eng
