// Runs that lose no hand work and say what went wrong: a full disk, a
// companion that ends well with bad outputs, a kill or an interrupt, a folder
// that cannot be locked, memory that runs out. The faults come from the
// programs' own behaviour, from signals, or from the fault shim of
// tests/support/fault_shim.c loaded into the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#include "support/tools_folder.hpp"

namespace fs = std::filesystem;
using x2qtest::crlf;
using x2qtest::read_file;
using x2qtest::write_file;

namespace {

const fs::path kShim = x2qtest::bin_dir() / "x2q_fault_shim.so";

class SafeRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(x2qtest::bin_dir() / "pelvoran")) GTEST_SKIP() << "pelvoran stand-in not built";
    x2qtest::make_tools("echo kortal ran");
    x2qtest::link_fixture_logs({{"hf.log", "hf"}, {"h.log", "hatom"}});
  }
  x2qtest::RunResult run(const std::vector<std::string>& args, const std::string& input = "n\n") {
    return x2qtest::run_with_tools(tmp_.path(), args, input);
  }
  // The run with the fault shim and its settings (NAME=VALUE) in its environment.
  x2qtest::RunResult run_faulty(const std::vector<std::string>& faults, const std::vector<std::string>& args,
                                const std::string& input = "n\n") {
    std::vector<std::string> argv = {"/usr/bin/env", "LD_PRELOAD=" + kShim.string()};
    argv.insert(argv.end(), faults.begin(), faults.end());
    argv.push_back((x2qtest::bin_dir() / "x2quindarol").string());
    argv.insert(argv.end(), args.begin(), args.end());
    return x2qtest::run_program(argv, input, (tmp_.path() / "tools").string());
  }
  // A shell command line run with the tools first on PATH; $X is the converter.
  x2qtest::RunResult shell(const std::string& line) {
    return x2qtest::run_program({"/bin/sh", "-c", "X=\"$0\"; " + line, (x2qtest::bin_dir() / "x2quindarol").string()},
                                "", (tmp_.path() / "tools").string());
  }
  static std::vector<std::string> temporaries() {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator("."))
      if (e.path().filename().string().find(".x2q-") != std::string::npos) found.push_back(e.path().string());
    return found;
  }
  x2qtest::TempCwd tmp_;
};

#define SHIM_OR_SKIP() \
  if (!fs::exists(kShim)) GTEST_SKIP() << "fault shim not built (sanitizer build)"

// Whether a process still runs (a zombie nobody reaps has ended).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_text, name, state;
  if (!(stat >> pid_text >> name >> state)) return false;
  return state != "Z" && state != "X";
}

bool ends_within_seconds(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (!running(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

pid_t pid_in(const std::string& file) {
  const std::string text = read_file(file);
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

}  // namespace

// A full disk while the copy of a hand-edited .therm is written: the edit
// stays, the species fails naming the copy, and no temporary is left.
TEST_F(SafeRuns, AFullDiskKeepsTheHandEditedCopy) {
  SHIM_OR_SKIP();
  ASSERT_EQ(run({"hf.log"}).status, 0);
  const std::string edited = read_file("hf.therm") + "edited by hand\r\n";
  write_file("hf.therm", edited);
  const auto r = run_faulty({"X2Q_FAULT_ENOSPC=hf.therm.x2q-"}, {"hf.log"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("cannot copy 'vimbre.dat' to 'hf.therm': cannot write 'hf.therm': No space left on device"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(read_file("hf.therm"), edited);
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
}

// A folder at NAME~: the old copy cannot be kept, so it is not replaced.
TEST_F(SafeRuns, AnOldCopyThatCannotBeKeptFailsTheSpecies) {
  ASSERT_EQ(run({"hf.log"}).status, 0);
  write_file("hf.vibs", "edited by hand\r\n");
  fs::create_directories("hf.vibs~/inside");
  const auto r = run({"hf.log"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("cannot keep the earlier 'hf.vibs' as 'hf.vibs~'"), std::string::npos) << r.err;
  EXPECT_EQ(read_file("hf.vibs"), "edited by hand\r\n");
}

// Companions that end with status 0 but leave what the run copies or reads
// empty or unreadable: a warning naming the companion and the file.
TEST_F(SafeRuns, CompanionOutputsAreChecked) {
  const std::string pelvoran = (x2qtest::bin_dir() / "pelvoran").string();
  struct Case {
    const char* program;
    std::string body;
    const char* warning;
  };
  const Case cases[] = {
      {"pelvoran", "\"" + pelvoran + "\" && : > pelvoran.dat", "'pelvoran' left 'pelvoran.dat' empty"},
      {"pelvoran", "\"" + pelvoran + "\" && echo garbage > pelvoran.out", "'pelvoran' left 'pelvoran.out' without"},
      {"kortal", ":", "'kortal' left 'NULL' empty"},
      {"vimbre", "echo garbage > vimbre.dat; echo report > vimbre.out",
       "'vimbre' left 'vimbre.dat' in a shape the template cannot read"},
      {"vimbre", ": > vimbre.out", "'vimbre' left 'vimbre.out' empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    x2qtest::tool_script(c.program, c.body);
    const auto r = run({"hf.log"});
    EXPECT_GE(r.status, 1);
    EXPECT_NE(r.err.find("x2quindarol: warning: " + std::string(c.warning)), std::string::npos) << r.err;
    // The tools as they were.
    fs::remove("tools/pelvoran");
    fs::create_symlink(x2qtest::bin_dir() / "pelvoran", "tools/pelvoran");
    x2qtest::tool_script("kortal", "echo kortal ran");
    x2qtest::tool_script("vimbre", "{ echo vimbre report; cat vimbre.dat; } > vimbre.out");
  }
}

// The timeout ends the companion's whole process group: a wrapper's child
// that holds the run's standard error open is ended too.
TEST_F(SafeRuns, TheTimeoutEndsTheCompanionsGroup) {
  x2qtest::tool_script("kortal", "sleep 30 & echo $! > child.pid; sleep 30");
  const auto start = std::chrono::steady_clock::now();
  const auto r = run({"--companion-timeout=0.3", "hf.log"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("'kortal' ran longer than 0.3 s"), std::string::npos) << r.err;
  EXPECT_TRUE(ends_within_seconds(pid_in("child.pid"), 5));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(25));
}

// A run killed (SIGKILL) or interrupted (SIGINT, SIGTERM) while a companion
// runs takes the companion along. A background job of a shell starts with
// SIGINT ignored; env gives it back its default where env can.
TEST_F(SafeRuns, AKilledOrInterruptedRunLeavesNoCompanionRunning) {
  const bool env_restores = shell("env --default-signal=INT true").status == 0;
  // It holds no pipe of ours, so that nothing here waits for it to end.
  x2qtest::tool_script("kortal", "echo $$ > kortal.pid; exec sleep 30 </dev/null >/dev/null 2>&1");
  for (const std::string sig : {"KILL", "TERM", "INT"}) {
    SCOPED_TRACE(sig);
    if (sig == "INT" && !env_restores) continue;
    fs::remove("kortal.pid");
    const std::string start = sig == "INT" ? "env --default-signal=INT \"$X\"" : "\"$X\"";
    shell(start + " hf.log & p=$!; while [ ! -s kortal.pid ]; do sleep 0.05; done; kill -" + sig + " $p; wait $p");
    EXPECT_TRUE(ends_within_seconds(pid_in("kortal.pid"), 5));
  }
}

// SIGINT or SIGTERM at the dialogue's first question: the temporary
// configuration goes, and the last batch's energies list stays. A temporary a
// killed run left is removed by the next run once it holds the lock; files of
// other names stay.
TEST_F(SafeRuns, InterruptsAndKillsLeaveNoTemporaries) {
  write_file("energies", "the last batch's list\r\n");
  const bool env_restores = shell("env --default-signal=INT true").status == 0;
  struct Case {
    std::string sig;
    std::string status;  // the shell's status of a process the signal ended
  };
  for (const Case& c : {Case{"TERM", "143"}, Case{"INT", "130"}}) {
    SCOPED_TRACE(c.sig);
    if (c.sig == "INT" && !env_restores) continue;
    const std::string start = c.sig == "INT" ? "env --default-signal=INT \"$X\"" : "\"$X\"";
    const auto r =
        shell("sleep 3 2>/dev/null | " + start + " & p=$!; sleep 0.5; kill -" + c.sig + " $p; wait $p; echo $?");
    EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), c.status + "\n") << r.out;
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_EQ(read_file("energies"), "the last batch's list\r\n");
  }

  write_file("hf.therm.x2q-Ab12Cd", "left by a kill\r\n");
  write_file("notes.x2q-mine", "not of that naming\r\n");
  const auto next = run({"hf.log"});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_FALSE(fs::exists("hf.therm.x2q-Ab12Cd"));
  EXPECT_TRUE(fs::exists("notes.x2q-mine"));
  EXPECT_NE(next.err.find("note: removed 1 temporary file an interrupted run left: 'hf.therm.x2q-Ab12Cd'"),
            std::string::npos)
      << next.err;
}

// A folder that cannot be locked stops the run unless --no-lock; a folder
// another run holds stops it whichever folder that is (here the one the
// copies of an entry outside the working folder go to, which gets a note).
TEST_F(SafeRuns, EveryFolderWrittenIsLockedOrTheRunStops) {
  SHIM_OR_SKIP();
  auto r = run_faulty({"X2Q_FAULT_FLOCK=37"}, {"hf.log"});  // ENOLCK, as on some network file systems
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("x2quindarol: cannot lock this folder (No locks available)"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("hf.coords"));
  r = run_faulty({"X2Q_FAULT_FLOCK=37"}, {"--no-lock", "hf.log"});
  EXPECT_EQ(r.status, 0) << r.err;

  fs::create_directory("logs");
  x2qtest::write_file("logs/w.log", read_file("hf.log"));
  const std::string outside = (tmp_.path() / "logs" / "w.log").string();
  write_file("sorvantelic.cfg", crlf([&] {
               auto l = x2qtest::default_header();
               l.push_back("1 '" + outside + "' WELL");
               return l;
             }()));
  const int held = ::open("logs", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  r = run({});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("another run is using the folder '" + (tmp_.path() / "logs").string() + "/'"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("note: '" + outside + "' lies outside this folder"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("logs/w.coords"));
  ::close(held);
  r = run({});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists("logs/w.therm"));
}

// Several files with one base name stop before any is processed.
TEST_F(SafeRuns, SeveralFilesWithOneBaseNameStopBeforeAny) {
  fs::copy_file("hf.log", "hf.out");
  const auto r = run({"hf.log", "hf.out", "h.log"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("'hf.log' and 'hf.out' give the same base name 'hf'"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("h.coords"));
  EXPECT_FALSE(fs::exists("hf.coords"));
  // The same file twice is one species.
  EXPECT_EQ(run({"hf.log", "./hf.log"}).status, 0);
}

// Memory that runs out while a log is read fails that file, naming it. The
// reader holds one line at a time: a line of 4 MiB is past what it may take.
TEST_F(SafeRuns, RunningOutOfMemoryIsAFailureOfTheFile) {
  SHIM_OR_SKIP();
  write_file("big.log", read_file("hf.log") + std::string(4 << 20, ' ') + "\n");
  const auto r = run_faulty({"X2Q_FAULT_MALLOC_OVER=2000000"}, {"big.log"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("x2quindarol: not enough memory to process 'big.log'"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("internal error"), std::string::npos) << r.err;
  // The check reports it as the file's own, like one it cannot read.
  const auto check = run_faulty({"X2Q_FAULT_MALLOC_OVER=2000000"}, {"--check", "big.log", "hf.log"});
  EXPECT_EQ(check.status, 2) << check.err;
  EXPECT_NE(check.out.find("not enough memory to process 'big.log'"), std::string::npos) << check.out;
  EXPECT_EQ(check.err.find("internal error"), std::string::npos) << check.err;
}

// The dialogue's overwrite keeps the replaced configuration as sorvantelic.cfg~.
TEST_F(SafeRuns, AConfigurationReplacedByTheDialogueIsKept) {
  const std::string old = crlf(x2qtest::default_header()) + crlf({"1 hf.log WELL"});
  write_file("sorvantelic.cfg", old);
  run({}, "y\ny\n0\n");
  EXPECT_EQ(read_file("sorvantelic.cfg~"), old);
  EXPECT_NE(read_file("sorvantelic.cfg"), old);
}
