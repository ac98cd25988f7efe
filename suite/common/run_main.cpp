#include "common/run_main.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "common/failure.hpp"

namespace suite {

int run_main(const char* program, const char* usage, int argc, char** argv,
             const std::function<void(const std::vector<std::string>&)>& body) {
  auto report = [&](const char* what) { std::fprintf(stderr, "%s: %s\n", program, what); };
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (const std::string& a : args) {
      if (a == "--help" || a == "-h") {
        std::fputs(usage, stdout);
        if (std::fflush(stdout) != 0) throw FileError("standard output", "cannot write");
        return exit_done;
      }
      if (a.size() > 1 && a[0] == '-') throw InputError("", 0, "unknown option " + a + " (try --help)");
    }
    body(args);
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
      throw FileError("standard output",
                      std::string("cannot write") + (errno ? std::string(" (") + std::strerror(errno) + ")" : ""));
    return exit_done;
  } catch (const InputError& e) {
    report(e.file().empty() && e.line() == 0 ? e.message().c_str() : e.what());
    return exit_bad_input;
  } catch (const FileError& e) {
    report(e.what());
    return exit_file_failure;
  } catch (const std::bad_alloc&) {
    report("not enough memory");
    return exit_file_failure;
  } catch (const std::exception& e) {
    report((std::string("internal error: ") + e.what()).c_str());
    return exit_file_failure;
  }
}

}  // namespace suite
