#include "companions/host_command.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "diag/notes.hpp"
#include "support/test_dirs.hpp"
#include "textio/failure.hpp"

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
  PathHere() : old_(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin") {
    ::setenv("PATH", (fs::current_path().string() + ":" + old_).c_str(), 1);
  }
  ~PathHere() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

}  // namespace

TEST(HostCopy, ReplacesTargetWithSourceBytesKeepingADifferentOldOne) {
  x2qtest::TempCwd tmp;
  const std::string bytes = std::string("line one\r\nline\0two\r\n\xff", 21);
  const std::string old = "an older and much longer content that must go entirely\r\n";
  write_file("vimbre.out", bytes);
  write_file("w1.therm.out", old);
  EXPECT_EQ(run_capturing(copy_command("vimbre.out", "w1.therm.out")),
            "x2quindarol: note: kept the earlier 'w1.therm.out' as 'w1.therm.out~'\n");
  EXPECT_FALSE(warnings_given());
  EXPECT_EQ(read_file("w1.therm.out"), bytes);
  EXPECT_EQ(read_file("w1.therm.out~"), old);
  EXPECT_EQ(read_file("vimbre.out"), bytes);
  // The same bytes again: nothing to keep, no note.
  EXPECT_EQ(run_capturing(copy_command("vimbre.out", "w1.therm.out")), "");
  EXPECT_EQ(read_file("w1.therm.out~"), old);
  // Nothing but the source, the copy and the backup: no temporary file stays.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
}

// An edit, a rerun, a rerun with other bytes: every earlier content survives,
// the older ones as numbered backups NAME.~N~, at most nine (the oldest goes).
TEST(HostCopy, EarlierBackupsGoToNumberedOnesAtMostNine) {
  x2qtest::TempCwd tmp;
  write_file("w1.therm", "content 0\r\n");
  for (int i = 1; i <= 12; ++i) {
    write_file("vimbre.dat", "content " + std::to_string(i) + "\r\n");
    const std::string err = run_capturing(copy_command("vimbre.dat", "w1.therm", true));
    if (i >= 2) {
      EXPECT_NE(err.find("kept the earlier 'w1.therm~' as 'w1.therm.~" + std::to_string(i - 1) + "~'"),
                std::string::npos)
          << err;
    }
    if (i >= 11) {
      EXPECT_NE(err.find("removed the oldest, 'w1.therm.~" + std::to_string(i - 10) + "~'"), std::string::npos) << err;
    }
  }
  EXPECT_EQ(read_file("w1.therm"), "content 12\r\n");
  EXPECT_EQ(read_file("w1.therm~"), "content 11\r\n");
  for (int n = 1; n <= 11; ++n) {
    SCOPED_TRACE(n);
    const std::string numbered = "w1.therm.~" + std::to_string(n) + "~";
    if (n <= 2)
      EXPECT_FALSE(fs::exists(numbered));
    else
      EXPECT_EQ(read_file(numbered), "content " + std::to_string(n - 1) + "\r\n");
  }
  // A backup with the bytes of the file it would keep is no new generation.
  write_file("w1.therm~", "content 12\r\n");
  write_file("vimbre.dat", "content 13\r\n");
  EXPECT_EQ(run_capturing(copy_command("vimbre.dat", "w1.therm", true)),
            "x2quindarol: note: kept the earlier 'w1.therm' as 'w1.therm~'\n");
  EXPECT_FALSE(fs::exists("w1.therm.~12~"));
}

// When the old copy cannot be kept, it is not replaced: the species fails
// naming the copy, and the hand edit is still there, whichever copy it is.
TEST(HostCopy, AnOldCopyThatCannotBeKeptIsNotReplaced) {
  for (const bool read_back : {false, true}) {
    SCOPED_TRACE(read_back);
    x2qtest::TempCwd tmp;
    write_file("kortal.dat", "new\r\n");
    write_file("w1.vibs", "edited by hand\r\n");
    fs::create_directories("w1.vibs~/inside");
    reset_warnings();
    testing::internal::CaptureStderr();
    try {
      run_host_command(copy_command("kortal.dat", "w1.vibs", read_back));
      ADD_FAILURE() << "no failure";
    } catch (const x2q::IoFailure& f) {
      EXPECT_EQ(f.file(), "w1.vibs");
      EXPECT_NE(std::string(f.what()).find("cannot keep the earlier 'w1.vibs' as 'w1.vibs~'"), std::string::npos)
          << f.what();
      EXPECT_NE(std::string(f.what()).find("'w1.vibs' is left as it was"), std::string::npos) << f.what();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_file("w1.vibs"), "edited by hand\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
  }
}

// A link planted at a copy's name is replaced by the copy, never written through.
TEST(HostCopy, APlantedLinkIsReplacedNotFollowed) {
  x2qtest::TempCwd tmp;
  write_file("victim", "the user's own file\r\n");
  fs::create_symlink("victim", "w1.vibs");
  write_file("kortal.dat", "new\r\n");
  EXPECT_EQ(run_capturing(copy_command("kortal.dat", "w1.vibs")), "");
  EXPECT_FALSE(fs::is_symlink("w1.vibs"));
  EXPECT_EQ(read_file("w1.vibs"), "new\r\n");
  EXPECT_EQ(read_file("victim"), "the user's own file\r\n");
}

// A copy that cannot be written (here a folder stands at its name): a warning
// for a copy nothing reads, a failure naming it for one that is read back.
TEST(HostCopy, ACopyReadBackThatCannotBeWrittenIsAFailure) {
  x2qtest::TempCwd tmp;
  write_file("vimbre.dat", "new\r\n");
  fs::create_directories("w1.therm/inside");
  std::string err = run_capturing(copy_command("vimbre.dat", "w1.therm", false));
  EXPECT_TRUE(warnings_given());
  EXPECT_NE(err.find("cannot copy 'vimbre.dat' to 'w1.therm'"), std::string::npos) << err;
  reset_warnings();
  try {
    run_host_command(copy_command("vimbre.dat", "w1.therm", true));
    ADD_FAILURE() << "no failure";
  } catch (const x2q::IoFailure& f) {
    EXPECT_EQ(f.file(), "w1.therm");
    EXPECT_NE(std::string(f.what()).find("cannot write 'w1.therm'"), std::string::npos) << f.what();
  }
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

TEST(HostCopy, MissingSourceRemovesOldTargetAndWarns) {
  x2qtest::TempCwd tmp;
  write_file("w1.coords.out", "stale report of an earlier species\r\n");
  const std::string err = run_capturing(copy_command("pelvoran.out", "w1.coords.out"));
  EXPECT_TRUE(warnings_given());
  EXPECT_NE(err.find("'pelvoran.out'"), std::string::npos) << err;
  EXPECT_EQ(err.rfind("x2quindarol: warning: ", 0), 0u) << err;
  EXPECT_FALSE(fs::exists("w1.coords.out"));
  // Not lost, though: kept as a copy replaced would be.
  EXPECT_NE(err.find("kept the earlier 'w1.coords.out' as 'w1.coords.out~'"), std::string::npos) << err;
  EXPECT_EQ(read_file("w1.coords.out~"), "stale report of an earlier species\r\n");
}

// A source that is there but cannot be read (a directory a companion left
// under its report's name) is a warning like a missing one, not a crash.
TEST(HostCopy, UnreadableSourceRemovesOldTargetAndWarns) {
  x2qtest::TempCwd tmp;
  fs::create_directory("vimbre.out");
  write_file("vimbre.out/inside", "x\r\n");
  write_file("w1.therm.out", "stale report of an earlier species\r\n");
  std::string err;
  EXPECT_NO_THROW(err = run_capturing(copy_command("vimbre.out", "w1.therm.out")));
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
  EXPECT_EQ(run_capturing(copy_command("kortal.dat", odd + ".vibs")), "");
  EXPECT_EQ(read_file(odd + ".vibs"), "k\r\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(HostDelete, RemovesFileAndMissingFileIsNoError) {
  x2qtest::TempCwd tmp;
  write_file("energies", "x\r\n");
  EXPECT_EQ(run_capturing(delete_command("energies")), "");
  EXPECT_FALSE(fs::exists("energies"));
  EXPECT_EQ(run_capturing(delete_command("energies")), "");
  EXPECT_FALSE(warnings_given());
}

TEST(Companion, CommandsAndWhatTheyLeave) {
  struct Case {
    const char* program;
    const char* output;
    const char* leaves;
  };
  for (const Case& c :
       {Case{"pelvoran", "", "pelvoran.out"}, Case{"kortal", "NULL", ""}, Case{"vimbre", "", "vimbre.out"}}) {
    const HostCommand cmd = companion_command(c.program);
    EXPECT_EQ(cmd.program, c.program);
    EXPECT_EQ(cmd.output, c.output);
    EXPECT_EQ(cmd.leaves, c.leaves);
  }
}

TEST(Companion, RunsFromPathWithOutputRedirected) {
  x2qtest::TempCwd tmp;
  PathHere path;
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
  write_script("vimbre", "test -e vimbre.out && echo stale > seen; exit 0");
  write_file("vimbre.dat", "input\r\n");
  write_file("vimbre.out", "report of the species before\r\n");
  // It ends well but leaves no report: a warning naming it and the file.
  EXPECT_EQ(run_capturing(companion_command("vimbre")),
            "x2quindarol: warning: 'vimbre' ended without leaving 'vimbre.out'\n");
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
  err = run_capturing(companion_command("pelvoran"));
  ::setenv("PATH", old.c_str(), 1);
  EXPECT_TRUE(warnings_given());
  EXPECT_NE(err.find("cannot start 'pelvoran'"), std::string::npos) << err;
}
