#include "platform/null/NullPlatform.h"

namespace {
// Before any test runs: every store, request and link of the unit tests stays in memory.
const bool installed = (eng::null::Install(), true);
}  // namespace
