/*
 * Stores each member as the bit at its enumerator's numeric value, so that union, difference and
 * intersection are single integer operations. Members with the values 0 and 2 give the mask 1 | 4
 * = 5.
 */
#pragma once
// A set of enumeration members as a bitmask, as the platform's small sets are.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

template <class E, class Bits = uint32_t>
class SmallSet {
public:
    constexpr SmallSet() = default;
    constexpr SmallSet(std::initializer_list<E> members)
    {
        for (E m : members)
            bits_ |= Bit(m);
    }
    // Takes the mask as it is: bits that belong to no enumerator stay in and count in Empty() and
    // ==.
    static constexpr SmallSet FromBits(Bits bits)
    {
        SmallSet s;
        s.bits_ = bits;
        return s;
    }

    constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr Bits ToBits() const { return bits_; }
    constexpr SmallSet& Include(E m)
    {
        bits_ |= Bit(m);
        return *this;
    }
    constexpr SmallSet& Exclude(E m)
    {
        bits_ &= ~Bit(m);
        return *this;
    }
    constexpr SmallSet& Set(E m, bool on) { return on ? Include(m) : Exclude(m); }

    constexpr SmallSet operator+(SmallSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr SmallSet operator-(SmallSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr SmallSet operator*(SmallSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr bool operator==(const SmallSet&) const = default;

private:
    // The enumerator's value must lie in 0 .. 31 for the default uint32_t, as a wider shift is
    // undefined.
    static constexpr Bits Bit(E m) { return Bits(1) << static_cast<std::underlying_type_t<E>>(m); }
    Bits bits_ = 0;
};
