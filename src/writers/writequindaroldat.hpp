#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace x2q {

// Seconds since 1970-01-01 00:00 UTC.
std::int64_t clock_seconds();
// One step of the minimal-standard generator from the seed s (taken as a
// 32-bit integer): 16807 s modulo 2147483647.
std::int32_t parkmiller(std::int64_t s);

// Wells and products together: the template numbers them in two columns.
inline constexpr int kMaxNumbered = 99;

// "" when `file` holds the lines the template reads back from a .therm copy,
// else what is wrong with it.
std::string therm_unreadable(const std::string& file);

// Writes quindarol.dat from sorvantelic.cfg and the species' .therm copies.
// The clock is a parameter so tests can fix the template's random integer.
void writequindaroldat(const std::function<std::int64_t()>& clock = clock_seconds);

}  // namespace x2q
