#pragma once
#include <string_view>

namespace x2q {
// The three principal moments in report order.
struct PrincipalMoments {
  double first = 0, second = 0, third = 0;
};
// Reads the species' report copy (<name prefix>.coords.out).
PrincipalMoments extractdatapelvoran(std::string_view name);
}  // namespace x2q
