#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The server-fed message board; the online services fill it in.
class ServerMessage : public eng::Component, public SingleInstance<ServerMessage> {
public:
    void CheckServerMessages() { ++checks; }
    int checks = 0;  // how often the board was asked to look for news
};

}  // namespace korvun
