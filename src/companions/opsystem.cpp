/*
 * Gives the copy and delete words for Windows or other systems, chosen at compile time.
 */
#include "companions/opsystem.hpp"

#include "textio/fixedtext.hpp"

namespace x2q {

void opsystem(std::string& copyword, std::string& delword) {
#ifdef _WIN32
  copyword = fixed("copy", 5);
  delword = fixed("del", 5);
#else
  copyword = fixed("cp", 5);
  delword = fixed("rm -f", 5);
#endif
}

}  // namespace x2q
