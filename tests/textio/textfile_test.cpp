#include <gtest/gtest.h>

#include <sstream>

#include "support/testdirs.hpp"
#include "textio/fixedtext.hpp"
#include "textio/textfile.hpp"

namespace x2q {
namespace {

using x2qtest::read_file;
using x2qtest::TempCwd;
using x2qtest::write_file;

// Reads on from the current position and stops at the first outcome other than Done, so the file
// is left at its end.
std::vector<std::string> all_lines(TextFile& f) {
  std::vector<std::string> out;
  std::string line;
  while (f.try_read_line(line) == Outcome::Done) out.push_back(line);
  return out;
}

// Expects an IoFailure naming `file` whose text is `what`.
template <class F>
void expect_failure(F&& f, const std::string& file, const std::string& what) {
  try {
    f();
    ADD_FAILURE() << "no IoFailure; expected: " << what;
  } catch (const IoFailure& e) {
    EXPECT_EQ(e.file(), file);
    EXPECT_EQ(std::string(e.what()), what);
  }
}

TEST(TextFile, ReadsEveryLineEnd) {
  TempCwd tmp;
  write_file("mixed", "a\nb\r\nc\rd\r\r\ne\n\nlast");
  TextFile f("mixed", OpenMode::MustExist);
  EXPECT_EQ(all_lines(f), (std::vector<std::string>{"a", "b", "c", "d", "", "e", "", "last"}));
  std::string line = "keep";
  EXPECT_EQ(f.try_read_line(line), Outcome::EndOfFile);
  expect_failure([&] { f.read_line(line); }, "mixed", "end of file reading 'mixed' (line 9)");
}

TEST(TextFile, WritesCrLfAndHonoursTheModes) {
  TempCwd tmp;
  {
    TextFile f("out.dat", OpenMode::MustNotExist);
    f.write_line("one");
    f.write_layout("(I3,A5)", {7, std::string("qrot")});
    f.write_free({});
    f.write_free({std::string("x"), 2});
    f.close();
  }
  EXPECT_EQ(read_file("out.dat"), "one\r\n  7 qrot\r\n\r\n x           2\r\n");
  expect_failure([] { TextFile("out.dat", OpenMode::MustNotExist); }, "out.dat",
                 "cannot create 'out.dat': File exists");
  EXPECT_EQ(TextFile::try_open("out.dat", OpenMode::MustNotExist), nullptr);

  {
    TextFile f("out.dat", OpenMode::Append);
    f.write_line("two");
  }
  EXPECT_EQ(read_file("out.dat"), "one\r\n  7 qrot\r\n\r\n x           2\r\ntwo\r\n");

  {
    TextFile f("out.dat", OpenMode::CreateOrReplace);  // a new, empty file in place of the old one
    std::string line;
    EXPECT_EQ(f.try_read_line(line), Outcome::EndOfFile);
  }
  EXPECT_EQ(read_file("out.dat"), "");
  {
    TextFile f("out.dat", OpenMode::CreateOrReplace);
    f.write_line("new");
  }
  EXPECT_EQ(read_file("out.dat"), "new\r\n");
  {
    TextFile f("out.dat", OpenMode::MustExist);  // writing from the first line replaces the old content
    f.write_line("N");
    f.close();
  }
  EXPECT_EQ(read_file("out.dat"), "N\r\n");
  {
    TextFile f("fresh", OpenMode::Append);
    f.write_line("z");
  }
  EXPECT_EQ(read_file("fresh"), "z\r\n");
}

// Lines written to a regular file are held back for speed; every read, a
// flush before a host command, and unwinding after a failure must send them.
TEST(TextFile, HeldBackLinesReachTheFileWhenNeeded) {
  TempCwd tmp;
  TextFile f("held.dat", OpenMode::CreateOrReplace);
  f.write_line("a");
  f.write_line("b");
  TextFile::flush_all();
  EXPECT_EQ(read_file("held.dat"), "a\r\nb\r\n");
  f.write_line("c");
  f.rewind();
  EXPECT_EQ(all_lines(f), (std::vector<std::string>{"a", "b", "c"}));
  f.rewind();
  std::string line;
  f.read_line(line);
  f.write_line("B");  // writing after the first line replaces what followed it
  f.close();
  EXPECT_EQ(read_file("held.dat"), "a\r\nB\r\n");
  try {
    TextFile g("unwound.dat", OpenMode::CreateOrReplace);
    g.write_line("kept");
    throw std::runtime_error("a failure elsewhere");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(read_file("unwound.dat"), "kept\r\n");
}

// A step back after a write must see the lines as they now stand, not bytes
// that were read back before the write replaced them.
TEST(TextFile, StepBackAfterAWriteSeesTheNewLines) {
  TempCwd tmp;
  TextFile f("moved.dat", OpenMode::CreateOrReplace);
  std::string line;
  f.write_line("AAAAA");
  f.write_line("B");
  f.step_back();  // held-back lines go out before the file is read
  f.read_line(line);
  EXPECT_EQ(line, "B");
  f.step_back();
  f.step_back();
  f.write_line("CCCCCCC");  // replaces both lines
  f.step_back();
  f.read_line(line);
  EXPECT_EQ(line, "CCCCCCC");
  f.write_line("D");
  f.rewind();
  EXPECT_EQ(all_lines(f), (std::vector<std::string>{"CCCCCCC", "D"}));
  f.close();
  EXPECT_EQ(read_file("moved.dat"), "CCCCCCC\r\nD\r\n");
}

TEST(TextFile, OpenFailuresNameTheFile) {
  TempCwd tmp;
  expect_failure([] { TextFile("ch4.coords.out", OpenMode::MustExist); }, "ch4.coords.out",
                 "cannot open 'ch4.coords.out' for reading: No such file or directory");
  expect_failure([] { TextFile("no/such/dir/x", OpenMode::CreateOrReplace); }, "no/such/dir/x",
                 "cannot open 'no/such/dir/x' for writing: No such file or directory");
  std::filesystem::create_directory("d");
  expect_failure([] { TextFile("d", OpenMode::MustExist); }, "d", "cannot open 'd' for reading: Is a directory");
  expect_failure([] { TextFile("d", OpenMode::Append); }, "d", "cannot open 'd' for appending: Is a directory");
}

TEST(TextFile, WriteFailureIsReported) {
  TextFile f("/dev/full", OpenMode::CreateOrReplace);
  expect_failure([&] { f.write_line("x"); }, "/dev/full", "cannot write '/dev/full': No space left on device");
}

TEST(TextFile, StepBackAndRewind) {
  TempCwd tmp;
  write_file("f", "l1\r\nl2\nl3\rl4");
  TextFile f("f", OpenMode::MustExist);
  std::string line;
  f.read_line(line);
  f.read_line(line);
  EXPECT_EQ(line, "l2");
  f.step_back();
  f.read_line(line);
  EXPECT_EQ(line, "l2");
  f.step_back();
  f.step_back();  // twice: the line before that
  f.read_line(line);
  EXPECT_EQ(line, "l1");
  f.step_back();
  f.step_back();  // at the start: stays
  f.read_line(line);
  EXPECT_EQ(line, "l1");
  EXPECT_EQ(all_lines(f), (std::vector<std::string>{"l2", "l3", "l4"}));
  f.step_back();
  f.read_line(line);
  EXPECT_EQ(line, "l4");
  EXPECT_EQ(f.try_read_line(line), Outcome::EndOfFile);
  f.step_back();  // after the end: back to the last line
  f.step_back();
  f.read_line(line);
  EXPECT_EQ(line, "l3");
  f.rewind();
  f.read_line(line);
  EXPECT_EQ(line, "l1");
  // The line count in reports follows the position.
  f.rewind();
  std::int32_t v = 0;
  expect_failure([&] { f.read_free({v}); }, "f", "bad value in 'f' line 1: 'l1'");
}

TEST(TextFile, StepBackAcrossBufferBoundaries) {
  TempCwd tmp;
  // Lines longer than any read buffer, and many short ones, then walk back.
  std::string content;
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {
    std::string l = i % 1000 == 7 ? std::string(200000, static_cast<char>('a' + i % 26)) : "line " + std::to_string(i);
    lines.push_back(l);
    content += l + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  write_file("big", content);
  TextFile f("big", OpenMode::MustExist);
  std::string line;
  for (int i = 0; i < 3000; ++i) f.read_line(line);
  for (int i = 2999; i >= 0; --i) {
    f.step_back();
    f.step_back();
    if (i > 0) {
      f.read_line(line);
      ASSERT_EQ(line, lines[static_cast<std::size_t>(i - 1)]) << i;
    } else {
      f.read_line(line);
      ASSERT_EQ(line, lines[0]);
      f.step_back();
    }
  }
}

TEST(TextFile, LineEndSplitByTheReadBuffer) {
  TempCwd tmp;
  // A CR LF or lone CR falling on either side of a 64 KiB read boundary.
  for (std::size_t n = 65533; n <= 65537; ++n) {
    for (const char* end : {"\r\n", "\r", "\n"}) {
      const std::string first(n, 'a');
      write_file("edge", first + end + "b\rc");
      TextFile f("edge", OpenMode::MustExist);
      ASSERT_EQ(all_lines(f), (std::vector<std::string>{first, "b", "c"})) << n;
      f.step_back();
      f.step_back();
      std::string line;
      f.read_line(line);
      EXPECT_EQ(line, "b") << n;
      f.step_back();
      f.step_back();
      f.read_line(line);
      EXPECT_EQ(line, first) << n;
    }
  }
}

TEST(TextFile, RealLogsReadTheSameWithEveryLineEnd) {
  GAUSSIAN_OR_SKIP();
  TempCwd tmp;
  for (const char* log : {"ch4.log", "dvb.log", "ts_h_c2h4.log"}) {
    const std::string bytes = read_file(x2qtest::gaussian_dir() / log);
    std::vector<std::string> expect;
    std::istringstream split(bytes);
    for (std::string l; std::getline(split, l);) expect.push_back(l);
    for (const char* end : {"\n", "\r\n", "\r"}) {
      std::string converted;
      for (const auto& l : expect) converted += l + end;
      write_file("copy.log", converted);
      TextFile f("copy.log", OpenMode::MustExist);
      ASSERT_EQ(all_lines(f), expect) << log;
      // Back from the end, one line at a time, to the first.
      std::string line;
      for (std::size_t k = expect.size(); k-- > 0;) {
        f.step_back();
        f.read_line(line);
        ASSERT_EQ(line, expect[k]) << log << " line " << k + 1;
        f.step_back();
      }
    }
  }
}

TEST(TextFile, FreeReadTakesWholeLines) {
  TempCwd tmp;
  write_file("sorvantelic.cfg", "KCAL\n 2\n 298.0 300.0 ! note\n\nnext\n");
  TextFile f("sorvantelic.cfg", OpenMode::MustExist);
  std::string unit = blanks(4);
  std::int32_t n = 0;
  double t1 = 0, t2 = 0;
  f.read_free({unit, n, t1});
  EXPECT_EQ(unit, "KCAL");
  EXPECT_EQ(t1, 298.0);
  std::string word = blanks(8);
  // Starts on the line after the one used last (300.0 is skipped) and passes the empty line over.
  EXPECT_EQ(f.try_read_free({word}), Outcome::Done);
  EXPECT_EQ(word, "next    ");
  EXPECT_EQ(f.try_read_free({}), Outcome::EndOfFile);
  expect_failure([&] { f.read_free({t2}); }, "sorvantelic.cfg", "end of file reading 'sorvantelic.cfg' (line 6)");

  write_file("x.therm", "a\nb\nc\nd\n  ****  \n");
  TextFile g("x.therm", OpenMode::MustExist);
  for (int i = 0; i < 4; ++i) g.read_free({});
  double v = 0;
  expect_failure([&] { g.read_layout("(F8.2)", {v}); }, "x.therm", "bad value in 'x.therm' line 5: '****'");
}

TEST(TextFile, StreamsAndConsole) {
  std::istringstream in("1 2\n3\n");
  TextFile f(in, "input");
  std::int32_t a = 0, b = 0;
  f.read_free({a});
  // The 2 left on the first line is dropped, since each read starts on a new line. After the
  // rewind one read takes both values from that line.
  f.read_free({b});
  EXPECT_EQ(b, 3);
  f.rewind();
  f.read_free({a, b});
  EXPECT_EQ(b, 2);

  std::ostringstream out;
  TextFile g(out, "output");
  g.write_free({std::string("Title")});
  g.write_layout("(I4,A16)", {12, std::string("x")});
  // The text is complete while g is still open. Streams get a plain LF unless another line end is
  // passed, as for h.
  EXPECT_EQ(out.str(), " Title\n  12               x\n");
  TextFile h(out, "output", "\r\n");
  h.write_line("z");
  EXPECT_EQ(out.str().substr(out.str().size() - 3), "z\r\n");
}

TEST(TextFile, ClosedFileRefusesUse) {
  TempCwd tmp;
  TextFile f("c", OpenMode::CreateOrReplace);
  f.close();
  f.close();
  expect_failure([&] { f.write_line("x"); }, "c", "'c' is not open");
}

}  // namespace
}  // namespace x2q
