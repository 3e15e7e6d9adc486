/*
 * Evaluates keyframed curves and reads them from data, as a preset name or a list of keys.
 * Curve::Read hands a curve over only when it is free of problems, and CurveLibrary stores such
 * curves by name in one shared table. Get answers an unknown name with a straight line, so callers
 * need no check of their own.
 */
#include "engine/gfx/Curve.h"

#include <set>

#include "engine/platform/DataReader.h"
#include "engine/platform/Log.h"

namespace eng {

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Needs keys in order of time. The checks above leave t strictly between the first and last
    // key, so the search stops inside the list with t between keys i - 1 and i.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // The weights give exactly a.value at s = 0 and b.value at s = 1. Tangents are slopes per unit
    // of time, hence the factor dt below. For the linear preset at 0.5 the sum is 0.125 + 0.5 -
    // 0.125 = 0.5.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Linear() { return Curve{{{0, 0, 1, 1}, {1, 1, 1, 1}}}; }
Curve Curve::EaseInOut() { return Curve{{{0, 0, 0, 0}, {1, 1, 0, 0}}}; }
Curve Curve::Constant(float v) { return Curve{{{0, v, 0, 0}, {1, v, 0, 0}}}; }

// On false, out keeps what it held before.
bool Curve::Read(const DataNode& j, Curve& out) {
    if (j.isString()) {
        const std::string name = j.String("");
        if (name == "linear") out = Linear();
        else if (name == "easeInOut") out = EaseInOut();
        else {
            j.Problem("\"" + name + "\" is not a preset (linear, easeInOut)");
            return false;
        }
        return true;
    }
    if (!j.isObject()) {
        j.Problem("expected a preset name or an object with \"keys\"");
        return false;
    }
    j.OnlyKeys({"keys"});
    const DataNode keys = j["keys"];
    if (!keys.ExpectArray(true, 1)) return false;
    const size_t before = j.problemCount();
    Curve c;
    for (const DataNode& k : keys.Elements()) {
        if (!k.ExpectArray(true, 2)) continue;
        if (k.size() > 4) {
            k.Problem("expected [time, value, inTangent, outTangent] at most");
            continue;
        }
        Keyframe kf{k[size_t{0}].Float(0, -1e6f, 1e6f), k[1].Float(0, -1e6f, 1e6f), k[2].Float(0, -1e6f, 1e6f),
                    k[3].Float(0, -1e6f, 1e6f)};
        // Equal times are accepted and make a jump: the earlier key's value holds at that time,
        // the later key's just after it.
        if (!c.keys.empty() && kf.time < c.keys.back().time) k[size_t{0}].Problem("is before the time of the key above");
        c.keys.push_back(kf);
    }
    // One bad key refuses the whole curve, but the loop has gone on past it so that the other keys
    // are checked too.
    if (j.problemCount() != before) return false;
    out = std::move(c);
    return true;
}

std::map<std::string, Curve>& CurveLibrary::curves() {
    static std::map<std::string, Curve> c;
    return c;
}

void CurveLibrary::Clear() { curves().clear(); }
void CurveLibrary::Set(const std::string& name, Curve c) { curves()[name] = std::move(c); }

// Good curves are stored even when others fail, so false does not mean that the table is
// unchanged.
bool CurveLibrary::Read(const DataReader& data, std::map<std::string, Curve>& into) {
    const DataNode root = data.root();
    if (!data.parsed() || !root.ExpectObject()) return false;
    const size_t before = root.problemCount();
    for (const std::string& name : root.Keys()) {
        Curve c;
        if (Curve::Read(root[name], c)) into[name] = std::move(c);
    }
    return root.problemCount() == before;
}

bool CurveLibrary::Load(const std::string& file) {
    DataReport report;
    const bool good = Read(DataReader::OpenPath(file, report), curves());
    report.Log();
    return good;
}

// The reference points into the shared table, so Clear ends its life and Set under the same name
// changes what it shows.
const Curve& CurveLibrary::Get(const std::string& name) {
    auto it = curves().find(name);
    if (it != curves().end()) return it->second;
    static std::set<std::string> reported;
    if (reported.insert(name).second) Log::Warn("no curve named %s; using a linear one", name.c_str());
    static const Curve linear = Curve::Linear();
    return linear;
}

}  // namespace eng
