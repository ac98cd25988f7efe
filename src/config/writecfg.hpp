#pragma once
#include "textio/text_file.hpp"

namespace x2q {
// Creates sorvantelic.cfg through the console dialogue, or asks whether to
// overwrite an existing one. The console is a parameter so tests can drive it.
void writecfg(TextFile& in = TextFile::console_in(), TextFile& out = TextFile::console_out());
}  // namespace x2q
