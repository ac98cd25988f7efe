#include "chem/record.hpp"
#include "textio/text_file.hpp"

namespace x2q {

void Complaint::raise_if_any() const {
  if (!error) return;
  for (const std::string& line : lines) TextFile::console_out().write_free({line});
  std::rethrow_exception(error);
}

}  // namespace x2q
