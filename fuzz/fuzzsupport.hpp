#pragma once
// What every fuzz target shares: a private working folder, a quiet standard
// output, and the rule that a run may end only in a result or a clean failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2qfuzz {

// Once per process: makes a fresh folder under the temporary directory the
// working directory (removed at exit) and sends standard output to /dev/null,
// so that the readers' message lines do not flood the fuzzer's log.
void enter_private_folder();

// With X2Q_FUZZ_VERBOSE set, standard output is kept and clean_run tells how
// each run ended (for looking into one input by hand).
bool verbose();
void report_end(const char* how, const std::string& detail);

// Replaces the file `name` in the working directory with `bytes`.
void write_file(const std::string& name, std::string_view bytes);

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs `f`. A stop or a file failure is a clean end; anything else escapes and
// the fuzzer reports it. The console is flushed either way, so that a message
// buffered by one input never lands in the next.
template <class F>
void clean_run(F&& f) {
  try {
    f();
    report_end("result", "");
  } catch (const x2q::Stop& s) {
    report_end("stop", s.text.value_or(""));
  } catch (const x2q::IoFailure& e) {
    report_end("file failure", e.file() + ": " + e.what());
  }
  try {
    x2q::TextFile::flush_all();
  } catch (const x2q::IoFailure&) {
  }
}

// A finding that is not a crash by itself: a broken promise of the code under test.
[[noreturn]] void broken(const char* what);

}  // namespace x2qfuzz
