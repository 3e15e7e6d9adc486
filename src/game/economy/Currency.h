#pragma once

namespace korvun {

// What a price is paid in.
enum class Currency { none = 0, gold = 1, gems = 2 };

}  // namespace korvun
