#pragma once
// An enumeration's member names as one table beside the enumeration, in the order of its
// codes, and the two look-ups every file format and tool shares.
#include <cstddef>
#include <string_view>

// The member's name; "" for a value outside the table.
template <class E, size_t N>
constexpr const char* NameOf(const char* const (&names)[N], E value)
{
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : "";
}

// The member of exactly that name (case-sensitive); false, out unchanged, for none.
template <class E, size_t N>
constexpr bool FromName(const char* const (&names)[N], std::string_view name, E& out)
{
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}
