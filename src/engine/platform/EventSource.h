#pragma once

namespace eng {

class Session;

// The machine's input events and the pause between frames.
class EventSource {
public:
    virtual ~EventSource() = default;
    // Moves pending events (pointer, back key, quit) into the session's input.
    virtual void PumpEvents(Session& session) = 0;
    // Sleeps until an event arrives or the time is up.
    virtual void WaitForEvent(int milliseconds) = 0;
    // A steady clock in seconds for pacing frames; game code never reads it.
    virtual double Seconds() const = 0;
};

}  // namespace eng
