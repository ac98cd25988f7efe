#pragma once
// The structure type of a configuration entry, taken as written: WELL, TS or
// PROD in upper case, trailing blanks ignored. Anything else is Unknown, which
// the template stops on and the dialogue and the check warn about.
#include <string_view>

namespace x2q {

enum class StructureType { Well, TS, Prod, Unknown };

StructureType structure_type(std::string_view written);
// "WELL", "TS", "PROD"; "" for Unknown.
std::string_view structure_type_name(StructureType type);

}  // namespace x2q
