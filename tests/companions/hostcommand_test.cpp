#include "companions/hostcommand.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "companions/opsystem.hpp"
#include "support/testdirs.hpp"

namespace fs = std::filesystem;
using namespace x2q;
using x2qtest::read_file;
using x2qtest::write_file;

namespace {

// Runs a command with stderr captured; returns what was written there.
std::string run_capturing(const HostCommand& cmd) {
  reset_warnings();
  testing::internal::CaptureStderr();
  run_host_command(cmd);
  return testing::internal::GetCapturedStderr();
}

void write_script(const std::string& name, const std::string& body) {
  write_file(name, "#!/bin/sh\n" + body + "\n");
  ::chmod(name.c_str(), 0755);
}

// Puts the working directory first on PATH for the life of the object.
class PathHere {
 public:
  // The old PATH stays behind the working directory, so a script can still find tools such as cat.
  // It is copied into old_ before setenv runs, because the pointer from getenv need not stay valid
  // after that call.
  PathHere() : old_(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin") {
    ::setenv("PATH", (fs::current_path().string() + ":" + old_).c_str(), 1);
  }
  ~PathHere() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

}  // namespace

TEST(OpSystem, GivesThisHostsFiveCharacterWords) {
  std::string copyword, delword;
  opsystem(copyword, delword);
  EXPECT_EQ(copyword, "cp   ");
  EXPECT_EQ(delword, "rm -f");
}

TEST(CommandText, IsPaddedTo72ButNeverCut) {
  EXPECT_EQ(delete_command("rm -f", " energies").text, "rm -f energies" + std::string(58, ' '));
  EXPECT_EQ(delete_command("rm -f", " energies").source, "energies");
  const std::string longname(80, 'x');
  const HostCommand c = copy_command("cp   ", " a ", longname, ".b");
  EXPECT_EQ(c.text, "cp    a " + longname + ".b");
  EXPECT_EQ(c.source, "a");
  EXPECT_EQ(c.target, longname + ".b");
}

TEST(HostCopy, ReplacesTargetWithSourceBytes) {
  x2qtest::TempCwd tmp;
  const std::string bytes = std::string("line one\r\nline\0two\r\n\xff", 21);
  write_file("vimbre.out", bytes);
  write_file("w1.therm.out", "an older and much longer content that must go entirely\r\n");
  EXPECT_EQ(run_capturing(copy_command("cp   ", " vimbre.out ", "w1", ".therm.out")), "");
  EXPECT_FALSE(warnings_given());
  EXPECT_EQ(read_file("w1.therm.out"), bytes);
  EXPECT_EQ(read_file("vimbre.out"), bytes);
}

TEST(HostCopy, MissingSourceRemovesOldTargetAndWarns) {
  x2qtest::TempCwd tmp;
  write_file("w1.coords.out", "stale report of an earlier species\r\n");
  const std::string err = run_capturing(copy_command("cp   ", " pelvoran.out ", "w1", ".coords.out"));
  EXPECT_TRUE(warnings_given());
  EXPECT_NE(err.find("'pelvoran.out'"), std::string::npos) << err;
  EXPECT_EQ(err.rfind("x2quindarol: warning: ", 0), 0u) << err;
  EXPECT_FALSE(fs::exists("w1.coords.out"));
}

// A source that is there but cannot be read (a directory a companion left
// under its report's name) is a warning like a missing one, not a crash.
TEST(HostCopy, UnreadableSourceRemovesOldTargetAndWarns) {
  x2qtest::TempCwd tmp;
  fs::create_directory("vimbre.out");
  write_file("vimbre.out/inside", "x\r\n");
  write_file("w1.therm.out", "stale report of an earlier species\r\n");
  std::string err;
  EXPECT_NO_THROW(err = run_capturing(copy_command("cp   ", " vimbre.out ", "w1", ".therm.out")));
  EXPECT_TRUE(warnings_given());
  EXPECT_EQ(err.rfind("x2quindarol: warning: ", 0), 0u) << err;
  EXPECT_NE(err.find("'vimbre.out'"), std::string::npos) << err;
  EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists("w1.therm.out"));
}

TEST(HostCopy, NamesWithBlanksAndShellCharactersAreTakenLiterally) {
  x2qtest::TempCwd tmp;
  write_file("kortal.dat", "k\r\n");
  const std::string odd = "a b;$(touch pwned)'";
  EXPECT_EQ(run_capturing(copy_command("cp   ", " kortal.dat ", odd, ".vibs")), "");
  EXPECT_EQ(read_file(odd + ".vibs"), "k\r\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(HostDelete, RemovesFileAndMissingFileIsNoError) {
  x2qtest::TempCwd tmp;
  write_file("energies", "x\r\n");
  EXPECT_EQ(run_capturing(delete_command("rm -f", " energies")), "");
  EXPECT_FALSE(fs::exists("energies"));
  EXPECT_EQ(run_capturing(delete_command("rm -f", " energies")), "");
  EXPECT_FALSE(warnings_given());
}

TEST(Companion, CommandsAndWhatTheyLeave) {
  struct Case {
    const char* program;
    const char* text;
    const char* output;
    const char* leaves;
  };
  for (const Case& c : {Case{"pelvoran", "pelvoran", "", "pelvoran.out"},
                        Case{"kortal", "kortal > NULL", "NULL", ""},
                        Case{"vimbre", "vimbre", "", "vimbre.out"}}) {
    const HostCommand cmd = companion_command(c.program);
    EXPECT_EQ(cmd.text, c.text);
    EXPECT_EQ(cmd.program, c.program);
    EXPECT_EQ(cmd.output, c.output);
    EXPECT_EQ(cmd.leaves, c.leaves);
  }
}

TEST(Companion, RunsFromPathWithOutputRedirected) {
  x2qtest::TempCwd tmp;
  PathHere path;
  // The script prints its input file, which shows that it ran in the working folder. Nothing but
  // "input" and "done" in NULL shows that the longer old text was cut off.
  write_script("kortal", "cat kortal.dat; echo done");
  write_file("kortal.dat", "input\n");
  write_file("NULL", "previous run's much longer console output\n");
  EXPECT_EQ(run_capturing(companion_command("kortal")), "");
  EXPECT_FALSE(warnings_given());
  EXPECT_EQ(read_file("NULL"), "input\ndone\n");
}

TEST(Companion, StaleOutputIsRemovedBeforeItRuns) {
  x2qtest::TempCwd tmp;
  PathHere path;
  // The script leaves the marker "seen" if the old report is still there when it starts. The exit
  // 0 is needed because a false test would otherwise make the script's status 1, which counts as a
  // failure. It writes no report itself, and the empty stderr shows that this alone brings no
  // warning.
  write_script("vimbre", "test -e vimbre.out && echo stale > seen; exit 0");
  write_file("vimbre.out", "report of the species before\r\n");
  EXPECT_EQ(run_capturing(companion_command("vimbre")), "");
  EXPECT_FALSE(fs::exists("vimbre.out"));
  EXPECT_FALSE(fs::exists("seen"));
}

TEST(Companion, FailingOrMissingProgramWarnsWithNameAndStatus) {
  x2qtest::TempCwd tmp;
  PathHere path;
  write_script("vimbre", "exit 3");
  std::string err = run_capturing(companion_command("vimbre"));
  EXPECT_TRUE(warnings_given());
  EXPECT_NE(err.find("'vimbre'"), std::string::npos) << err;
  EXPECT_NE(err.find("exit status 3"), std::string::npos) << err;

  // No pelvoran anywhere on this PATH.
  const std::string old = std::getenv("PATH");
  ::setenv("PATH", fs::current_path().c_str(), 1);
  // PATH is now this folder alone, which holds a vimbre script but no pelvoran, so the start
  // itself fails and there is no exit status to report. The PATH put back afterwards is the one
  // PathHere had set.
  err = run_capturing(companion_command("pelvoran"));
  ::setenv("PATH", old.c_str(), 1);
  EXPECT_TRUE(warnings_given());
  EXPECT_NE(err.find("cannot start 'pelvoran'"), std::string::npos) << err;
}
