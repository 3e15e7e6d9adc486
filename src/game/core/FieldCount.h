#pragma once
#include <cstddef>
#include <utility>

namespace korvun {

namespace field_count_detail {

// Converts to any member type; only used in unevaluated aggregate initialisation.
struct AnyValue {
    template <class T>
    constexpr operator T() const noexcept;
};

template <class T, std::size_t... I>
constexpr bool BracesTake(std::index_sequence<I...>) {
    return requires { T{(static_cast<void>(I), AnyValue{})...}; };
}

}  // namespace field_count_detail

// The number of fields of an aggregate with no base class and no built-in array member:
// the longest brace list it accepts. Lets a table of the fields check at
// compile time that it has a row for each one.
template <class T, std::size_t N = 0>
constexpr std::size_t FieldCount() {
    if constexpr (field_count_detail::BracesTake<T>(std::make_index_sequence<N + 1>{}))
        return FieldCount<T, N + 1>();
    else
        return N;
}

}  // namespace korvun
