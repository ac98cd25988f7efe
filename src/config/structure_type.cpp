#include "config/structure_type.hpp"

#include "textio/fixed_text.hpp"

namespace x2q {

StructureType structure_type(std::string_view written) {
  if (text_equal(written, "WELL")) return StructureType::Well;
  if (text_equal(written, "TS")) return StructureType::TS;
  if (text_equal(written, "PROD")) return StructureType::Prod;
  return StructureType::Unknown;
}

std::string_view structure_type_name(StructureType type) {
  switch (type) {
    case StructureType::Well:
      return "WELL";
    case StructureType::TS:
      return "TS";
    case StructureType::Prod:
      return "PROD";
    case StructureType::Unknown:
      break;
  }
  return "";
}

}  // namespace x2q
