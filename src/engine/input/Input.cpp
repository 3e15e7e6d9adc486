/*
 * Reads the back key's state from the current session, false without one.
 */
#include "engine/input/Input.h"

#include "engine/scene/Session.h"

namespace eng {

bool Input::GetBackKeyDown() {
    Session* s = Session::current();
    return s && s->input().backPressed();
}

}  // namespace eng
