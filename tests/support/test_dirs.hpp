#pragma once
// Shared test support: temporary working folders, file helpers, the real-log
// folder, and running built programs.
#include <filesystem>
#include <string>
#include <vector>

namespace x2qtest {

// A fresh temporary folder that becomes the working directory for the life of
// the object; the previous working directory is restored and the folder removed.
class TempCwd {
 public:
  TempCwd();
  ~TempCwd();
  TempCwd(const TempCwd&) = delete;
  TempCwd& operator=(const TempCwd&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

std::string read_file(const std::filesystem::path& p);  // whole file, bytes
void write_file(const std::filesystem::path& p, const std::string& bytes);
// Joins lines with CR LF after each (the system's file line end).
std::string crlf(const std::vector<std::string>& lines);

// The folder of real Gaussian logs (X2Q_GAUSSIAN_DIR in the environment, else the
// configured default); empty when absent. Use GAUSSIAN_OR_SKIP() in tests.
std::filesystem::path gaussian_dir();
// The folder of real Gaussian logs of unusual jobs and species (X2Q_REALWORLD_DIR
// in the environment, else the configured default); empty when absent. Use
// REALWORLD_OR_SKIP() in tests.
std::filesystem::path realworld_dir();
// The frequency-calculation logs of both Gaussian folders (those that print a
// zero-point correction), sorted by file name; scans and other jobs beside them
// are left out.
std::vector<std::filesystem::path> frequency_logs();
// The folder of real outputs of other quantum-chemistry programs (X2Q_QM_DIR in
// the environment, else the configured default); empty when absent. Use QM_OR_SKIP().
std::filesystem::path qm_dir();
// True when the build was configured with X2Q_REQUIRE_DATA=ON.
bool data_required();
// The folder of real outputs that show uncommon cases (X2Q_REALWORLD_DIR in the
// environment, else "realworld" beside the Gaussian folder); empty when absent.
// Use REALWORLD_OR_SKIP().
std::filesystem::path realworld_dir();
std::filesystem::path fixture_dir();
std::filesystem::path bin_dir();

struct RunResult {
  int status = -1;  // exit status, or -1 when not exited normally
  std::string out;  // standard output
  std::string err;  // standard error
};
// Runs `argv[0]` (a path) with arguments in the working directory, feeding
// `input` to standard input; `path_prefix` is put before PATH when not empty.
RunResult run_program(const std::vector<std::string>& argv, const std::string& input = "",
                      const std::string& path_prefix = "");

}  // namespace x2qtest

// A data test whose folder is missing skips with `why`; with the CMake option
// X2Q_REQUIRE_DATA (set by CI) it fails instead, so that no run passes by skipping.
#define X2Q_DATA_OR_SKIP(missing, why)                                      \
  do {                                                                      \
    if (missing) {                                                          \
      if (x2qtest::data_required()) FAIL() << why << " (X2Q_REQUIRE_DATA)"; \
      GTEST_SKIP() << why;                                                  \
    }                                                                       \
  } while (0)

#define GAUSSIAN_OR_SKIP() \
  X2Q_DATA_OR_SKIP(x2qtest::gaussian_dir().empty(), "folder of real Gaussian logs not found (set X2Q_GAUSSIAN_DIR)")

#define QM_OR_SKIP() \
  X2Q_DATA_OR_SKIP(x2qtest::qm_dir().empty(), "folder of real quantum-chemistry outputs not found (set X2Q_QM_DIR)")

#define REALWORLD_OR_SKIP()                          \
  X2Q_DATA_OR_SKIP(x2qtest::realworld_dir().empty(), \
                   "folder of real-world Gaussian outputs not found (set X2Q_REALWORLD_DIR)")
