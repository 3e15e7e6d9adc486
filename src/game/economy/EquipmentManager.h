#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The equipment and artefact catalogues and what each hero wears.
class EquipmentManager : public eng::Component, public SingleInstance<EquipmentManager> {
public:
    void Init() { initialised = true; }
    bool initialised = false;
};

}  // namespace korvun
