#pragma once
// The hit test as it was before the engine listed touch targets in one walk: a whole walk per
// point, with a dynamic_cast per component. Kept as the oracle the one-walk listing must match.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/input/TouchTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Session.h"

namespace testing_support {

inline eng::GameObject* OracleHitTest(const eng::Session& s, eng::Vec2 p) {
    eng::GameObject* hit = nullptr;
    std::vector<const eng::GameObject*> passThrough;
    s.VisitDrawOrder([&](eng::GameObject* o, const eng::Rect* clip, float) {
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<eng::CanvasGroup*>(c.get()); g && g->isActiveAndEnabled() && !g->blocksRaycasts)
                passThrough.push_back(o);
        for (const eng::GameObject* a = o; a; a = a->parent())
            if (std::find(passThrough.begin(), passThrough.end(), a) != passThrough.end()) return;
        bool takes = false;
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (dynamic_cast<eng::TouchTarget*>(c.get())) takes = true;
            if (auto* g = dynamic_cast<eng::Graphic*>(c.get()); g && g->raycastTarget) {
                auto* img = dynamic_cast<eng::Image*>(g);
                if (!img || img->alphaHitTestMinimumThreshold <= 0 || img->color().a >= img->alphaHitTestMinimumThreshold)
                    takes = true;
            }
        }
        if (!takes) return;
        if (clip && !clip->Contains(p)) return;
        if (o->CanvasRect().Contains(p)) hit = o;
    });
    return hit;
}

inline eng::TouchTarget* OracleTargetAt(const eng::Session& s, eng::Vec2 p) {
    eng::GameObject* o = OracleHitTest(s, p);
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (auto* t = dynamic_cast<eng::TouchTarget*>(c.get())) return t->isActiveAndEnabled() ? t : nullptr;
    return nullptr;
}

// Every active touch target in draw order, each tested with a hit test at its centre.
inline std::vector<eng::Session::TargetAtCentre> OracleTouchTargets(const eng::Session& s) {
    std::vector<eng::TouchTarget*> targets;
    s.VisitDrawOrder([&](eng::GameObject* o, const eng::Rect*, float) {
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<eng::TouchTarget*>(c.get()); t && t->isActiveAndEnabled()) targets.push_back(t);
    });
    std::vector<eng::Session::TargetAtCentre> out;
    for (eng::TouchTarget* t : targets) {
        const eng::Vec2 c = t->gameObject()->CanvasRect().Center();
        out.push_back({t, c, OracleTargetAt(s, c) == t});
    }
    return out;
}

// The one-walk listing against the oracle, target by target, and how many take a tap.
inline int ExpectTouchTargetsMatchOracle(const eng::Session& s) {
    const auto got = s.TouchTargets();
    const auto want = OracleTouchTargets(s);
    EXPECT_EQ(got.size(), want.size());
    int taking = 0;
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
        const eng::TouchTarget* t = want[i].target;
        const std::string who = t->id.empty() ? t->gameObject()->name : t->id;
        EXPECT_EQ(got[i].target, t) << "entry " << i << ", " << who;
        EXPECT_EQ(got[i].centre.x, want[i].centre.x) << who;
        EXPECT_EQ(got[i].centre.y, want[i].centre.y) << who;
        EXPECT_EQ(got[i].takesTapAtCentre, want[i].takesTapAtCentre) << who;
        taking += want[i].takesTapAtCentre ? 1 : 0;
    }
    return taking;
}

// The hit test against the oracle on a grid over the canvas and a margin beyond it.
inline void ExpectHitTestMatchesOracle(const eng::Session& s, float step = 7.0f) {
    for (float y = -20; y < eng::kCanvasHeight + 20; y += step)
        for (float x = -20; x < eng::kCanvasWidth + 20; x += step) {
            const eng::GameObject* want = OracleHitTest(s, {x, y});
            const eng::GameObject* got = s.HitTest({x, y});
            ASSERT_EQ(got, want) << "at " << x << ", " << y << ": " << (got ? got->name : "nothing") << " instead of "
                                 << (want ? want->name : "nothing");
        }
}

// Each component's kind flags say what a dynamic_cast says, on every object, active or not.
inline void ExpectKindFlagsMatchClasses(const eng::Session& s) {
    std::function<void(const eng::GameObject*)> check = [&](const eng::GameObject* o) {
        for (const auto& c : o->components()) {
            eng::Component* p = c.get();
            const std::string where = o->name + " (" + typeid(*p).name() + ")";
            EXPECT_EQ(c->Is(eng::kGraphicKind), dynamic_cast<eng::Graphic*>(p) != nullptr) << where;
            EXPECT_EQ(c->Is(eng::kImageKind), dynamic_cast<eng::Image*>(p) != nullptr) << where;
            EXPECT_EQ(c->Is(eng::kCanvasGroupKind), dynamic_cast<eng::CanvasGroup*>(p) != nullptr) << where;
            EXPECT_EQ(c->Is(eng::kTouchTargetKind), dynamic_cast<eng::TouchTarget*>(p) != nullptr) << where;
            EXPECT_EQ(c->Is(eng::kDragHandlerKind), dynamic_cast<eng::DragHandler*>(p) != nullptr) << where;
        }
        for (const auto& ch : o->children()) check(ch.get());
    };
    for (const eng::Scene* scene : s.scenes())
        for (const auto& r : scene->roots()) check(r.get());
}

}  // namespace testing_support
