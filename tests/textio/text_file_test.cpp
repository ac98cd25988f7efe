#include "textio/text_file.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {
namespace {

using x2qtest::read_file;
using x2qtest::TempCwd;
using x2qtest::write_file;

std::vector<std::string> all_lines(TextFile& f) {
  std::vector<std::string> out;
  std::string line;
  while (f.try_read_line(line) == Outcome::Done) out.push_back(line);
  return out;
}

// The same lines read as views, each followed by the NUL a scan stops at.
std::vector<std::string> all_views(TextFile& f) {
  std::vector<std::string> out;
  std::string_view line;
  while (f.try_read_view(line) == Outcome::Done) {
    EXPECT_EQ(line.data()[line.size()], '\0') << "after line " << out.size() + 1;
    out.emplace_back(line);
  }
  return out;
}

TEST(TextFile, ReadsEveryLineEnd) {
  TempCwd tmp;
  write_file("mixed", "a\nb\r\nc\rd\r\r\ne\n\nlast");
  TextFile f("mixed", OpenMode::MustExist);
  EXPECT_EQ(all_lines(f), (std::vector<std::string>{"a", "b", "c", "d", "", "e", "", "last"}));
  std::string line = "keep";
  EXPECT_EQ(f.try_read_line(line), Outcome::EndOfFile);
  EXPECT_THROW_MSG(f.read_line(line), IoFailure, "end of file reading 'mixed' (line 9)");
  // Read as views, then again from the start, before the end and after it
  // (within the same buffer, then not): the line ends a view's NUL stood on
  // are the file's again.
  for (int views : {3, 8}) {
    f.rewind();
    std::string_view view;
    for (int i = 0; i < views; ++i) ASSERT_EQ(f.try_read_view(view), Outcome::Done);
    EXPECT_EQ(view, views == 3 ? "c" : "last");
    f.rewind();
    EXPECT_EQ(all_lines(f), (std::vector<std::string>{"a", "b", "c", "d", "", "e", "", "last"}));
  }
  f.rewind();
  EXPECT_EQ(all_views(f), (std::vector<std::string>{"a", "b", "c", "d", "", "e", "", "last"}));

  // The same lines at once, from the start and after some read one by one.
  for (int before : {0, 4}) {
    TextFile g("mixed", OpenMode::MustExist);
    for (int i = 0; i < before; ++i) g.read_line(line);
    std::string text;
    std::vector<std::string_view> views;
    g.read_all_lines(text, views);
    const std::vector<std::string> all = {"a", "b", "c", "d", "", "e", "", "last"};
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()),
              std::vector<std::string>(all.begin() + before, all.end()));
    EXPECT_THROW_MSG(g.read_line(line), IoFailure, "end of file reading 'mixed' (line 9)");
  }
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
  EXPECT_THROW_MSG(TextFile("out.dat", OpenMode::MustNotExist), IoFailure, "cannot create 'out.dat': File exists");
  EXPECT_EQ(TextFile::try_open("out.dat", OpenMode::MustNotExist), nullptr);

  {
    TextFile f("out.dat", OpenMode::Append);
    f.write_line("two");
  }
  EXPECT_EQ(read_file("out.dat"), "one\r\n  7 qrot\r\n\r\n x           2\r\ntwo\r\n");

  {
    // Replaced when opened; a file is read or written, never both.
    TextFile f("out.dat", OpenMode::CreateOrReplace);
    EXPECT_EQ(read_file("out.dat"), "");
    std::string line;
    EXPECT_THROW_MSG(f.read_line(line), IoFailure, "cannot read 'out.dat': opened for writing only");
    EXPECT_THROW_MSG(f.rewind(), IoFailure, "cannot rewind 'out.dat': opened for writing only");
    f.write_line("new");
  }
  EXPECT_EQ(read_file("out.dat"), "new\r\n");
  {
    TextFile f("out.dat", OpenMode::MustExist);
    EXPECT_THROW_MSG(f.write_line("N"), IoFailure, "cannot write 'out.dat': opened for reading only");
  }
  EXPECT_EQ(read_file("out.dat"), "new\r\n");
  {
    TextFile f("fresh", OpenMode::Append);
    f.write_line("z");
  }
  EXPECT_EQ(read_file("fresh"), "z\r\n");
}

// Lines written to a regular file are held back for speed; a flush before a
// host command and unwinding after a failure must send them.
TEST(TextFile, HeldBackLinesReachTheFileWhenNeeded) {
  TempCwd tmp;
  TextFile f("held.dat", OpenMode::CreateOrReplace);
  f.write_line("a");
  f.write_line("b");
  TextFile::flush_all();
  EXPECT_EQ(read_file("held.dat"), "a\r\nb\r\n");
  f.write_line("c");
  f.close();
  EXPECT_EQ(read_file("held.dat"), "a\r\nb\r\nc\r\n");
  try {
    TextFile g("unwound.dat", OpenMode::CreateOrReplace);
    g.write_line("kept");
    throw std::runtime_error("a failure elsewhere");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(read_file("unwound.dat"), "kept\r\n");
}

TEST(TextFile, OpenFailuresNameTheFile) {
  TempCwd tmp;
  EXPECT_THROW_MSG(TextFile("ch4.coords.out", OpenMode::MustExist), IoFailure,
                   "cannot open 'ch4.coords.out' for reading: No such file or directory");
  EXPECT_THROW_MSG(TextFile("no/such/dir/x", OpenMode::CreateOrReplace), IoFailure,
                   "cannot open 'no/such/dir/x' for writing: No such file or directory");
  std::filesystem::create_directory("d");
  EXPECT_THROW_MSG(TextFile("d", OpenMode::MustExist), IoFailure, "cannot open 'd' for reading: Is a directory");
  EXPECT_THROW_MSG(TextFile("d", OpenMode::Append), IoFailure, "cannot open 'd' for appending: Is a directory");
}

// The line limit holds to the byte whether lines are read one at a time or
// all at once, wherever in the read buffer the long line ends: a line one byte
// past it, after a short one, ends a few bytes into a buffer.
TEST(TextFile, LineLimitHoldsToTheByte) {
  TempCwd tmp;
  for (const char* end : {"\n", "\r\n", ""}) {
    SCOPED_TRACE(end);
    write_file("at", "one\n" + std::string(TextFile::kMaxLine, 'x') + end);
    write_file("past", "one\n" + std::string(TextFile::kMaxLine + 1, 'x') + end);
    TextFile at("at", OpenMode::MustExist);
    EXPECT_EQ(all_lines(at).size(), 2u);
    TextFile at_view("at", OpenMode::MustExist);
    EXPECT_EQ(all_views(at_view).size(), 2u);
    TextFile past("past", OpenMode::MustExist);
    EXPECT_THROW_MSG(all_lines(past), IoFailure, "line 2 of 'past' is longer than 16 MiB: not a text file of lines");
    TextFile past_view("past", OpenMode::MustExist);
    EXPECT_THROW_MSG(all_views(past_view), IoFailure,
                     "line 2 of 'past' is longer than 16 MiB: not a text file of lines");
    TextFile whole("past", OpenMode::MustExist);
    std::string text;
    std::vector<std::string_view> views;
    EXPECT_THROW_MSG(whole.read_all_lines(text, views), IoFailure,
                     "line 2 of 'past' is longer than 16 MiB: not a text file of lines");
  }
}

TEST(TextFile, WriteFailureIsReported) {
  TextFile f("/dev/full", OpenMode::CreateOrReplace);
  EXPECT_THROW_MSG(f.write_line("x"), IoFailure, "cannot write '/dev/full': No space left on device");
}

TEST(TextFile, RewindReadsFromTheFirstLineAgain) {
  TempCwd tmp;
  // Lines longer than any read buffer among short ones, with every line end.
  std::string content;
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {
    std::string l = i % 1000 == 7 ? std::string(200000, static_cast<char>('a' + i % 26)) : "line " + std::to_string(i);
    lines.push_back(l);
    content += l + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  write_file("big", content);
  TextFile f("big", OpenMode::MustExist);
  EXPECT_EQ(all_lines(f), lines);
  f.rewind();
  EXPECT_EQ(all_views(f), lines);
  f.rewind();
  EXPECT_EQ(all_lines(f), lines);
  // The line count in reports starts again too.
  f.rewind();
  std::int32_t v = 0;
  EXPECT_THROW_MSG(f.read_free({v}), IoFailure, "bad value in 'big' line 1: 'line'");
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
      TextFile v("edge", OpenMode::MustExist);
      ASSERT_EQ(all_views(v), (std::vector<std::string>{first, "b", "c"})) << n;
      TextFile g("edge", OpenMode::MustExist);
      std::string text;
      std::vector<std::string_view> views;
      g.read_all_lines(text, views);
      ASSERT_EQ(std::vector<std::string>(views.begin(), views.end()), (std::vector<std::string>{first, "b", "c"}));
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
      TextFile v("copy.log", OpenMode::MustExist);
      ASSERT_EQ(all_views(v), expect) << log;
      TextFile g("copy.log", OpenMode::MustExist);
      std::string text;
      std::vector<std::string_view> views;
      g.read_all_lines(text, views);
      ASSERT_EQ(std::vector<std::string>(views.begin(), views.end()), expect) << log;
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
  EXPECT_THROW_MSG(f.read_free({t2}), IoFailure, "end of file reading 'sorvantelic.cfg' (line 6)");

  write_file("x.therm", "a\nb\nc\nd\n  ****  \n");
  TextFile g("x.therm", OpenMode::MustExist);
  for (int i = 0; i < 4; ++i) g.read_free({});
  double v = 0;
  EXPECT_THROW_MSG(g.read_layout("(F8.2)", {v}), IoFailure, "bad value in 'x.therm' line 5: '****'");
}

TEST(TextFile, StreamsAndConsole) {
  std::istringstream in("1 2\n3\n");
  TextFile f(in, "input");
  std::int32_t a = 0, b = 0;
  f.read_free({a});
  f.read_free({b});
  EXPECT_EQ(b, 3);
  f.rewind();
  f.read_free({a, b});
  EXPECT_EQ(b, 2);

  std::ostringstream out;
  TextFile g(out, "output");
  g.write_free({std::string("Title")});
  g.write_layout("(I4,A16)", {12, std::string("x")});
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
  EXPECT_THROW_MSG(f.write_line("x"), IoFailure, "'c' is not open");
}

}  // namespace
}  // namespace x2q
