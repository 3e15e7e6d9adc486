#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace korvun {

class Location;
class SpecialEncounter;
class ParticleController;

// Teleport marker and fountain confetti.
class SpecialEncountersManager : public eng::Component, public SingleInstance<SpecialEncountersManager> {
public:
    // A new floor: no marker left standing.
    void ResetAll();
    // Three monster blows absorbed; the fountain is used up.
    void DrinkFromFountain(Location* _location);
    // The teleport's marker on its tile.
    void ShowSETeleport(Location* _location, SpecialEncounter* _encounter);

    // The fountain has no window of its own: its notice in the dungeon's message box stands for
    // it while that notice shows.
    bool fountainNoticeShown() const;

    eng::GameObject* teleportRoot = nullptr;
    eng::Image* teleportIcon = nullptr;
    ParticleController* ConfettiPS = nullptr;
    Location* teleportLocation = nullptr;  // where the marker stands, or none
    bool teleportAnimating = false;

private:
    std::string fountainNotice_;  // the notice the last fountain queued
};

}  // namespace korvun
