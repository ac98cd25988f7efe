#include "diag/run_guarded.hpp"

#include <exception>
#include <iostream>
#include <string>

#include "diag/input_error.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

void flush_quietly() {
  try {
    TextFile::flush_all();
  } catch (...) {
  }
  std::cout.flush();
}

}  // namespace

int run_guarded(const std::function<void()>& step) {
  try {
    step();
    TextFile::flush_all();
    std::cout.flush();
    return 0;
  } catch (const Stop& stop) {
    flush_quietly();
    if (stop.text) std::cerr << "STOP " << *stop.text << '\n';
    if (!stop.detail.empty()) std::cerr << "x2quindarol: " << stop.detail << '\n';
    std::cerr << std::flush;
    return 1;
  } catch (const InputError& error) {
    // An output no reader could take: a stop naming the file, said once, on
    // standard error.
    flush_quietly();
    std::cerr << "x2quindarol: " << error.what() << '\n' << std::flush;
    return 1;
  } catch (const IoFailure& failure) {
    flush_quietly();
    // The report always names the file, whatever the failing routine said.
    const std::string what = failure.what();
    std::cerr << "x2quindarol: ";
    if (!failure.file().empty() && what.find(failure.file()) == std::string::npos)
      std::cerr << "'" << failure.file() << "': ";
    std::cerr << what << '\n' << std::flush;
    return 2;
  } catch (const std::exception& e) {
    // A fault of the program itself; still keep what was written so far.
    flush_quietly();
    std::cerr << "x2quindarol: internal error: " << e.what() << '\n' << std::flush;
    return 2;
  }
}

}  // namespace x2q
