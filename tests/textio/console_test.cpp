#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "support/test_dirs.hpp"
#include "textio/fixed_text.hpp"
#include "textio/text_file.hpp"

namespace x2q {
namespace {

// Points a standard descriptor at a file for the life of the object.
class Redirect {
 public:
  // The duplicate of the old descriptor is kept so that the destructor can put it back.
  Redirect(int fd, const char* path, int flags) : fd_(fd), saved_(::dup(fd)) {
    // Text still buffered goes to the old target before the switch.
    std::fflush(stdout);
    const int f = ::open(path, flags, 0644);
    ::dup2(f, fd);
    ::close(f);
  }
  ~Redirect() {
    std::fflush(stdout);
    ::dup2(saved_, fd_);
    ::close(saved_);
  }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int fd_, saved_;
};

TEST(Console, ReadsStandardInputAndWritesLinesEndingInLf) {
  x2qtest::TempCwd tmp;
  x2qtest::write_file("answers", "Y\r\n  3 4.5\nlast");
  std::string all;
  {
    Redirect in(0, "answers", O_RDONLY);
    Redirect out(1, "screen", O_WRONLY | O_CREAT | O_TRUNC);
    TextFile& con = TextFile::console_out();
    con.write_free({std::string("Do you want to overwrite ? (Y,N)")});
    std::string answer = blanks(72);
    TextFile::console_in().read_layout("(A72)", {answer});
    EXPECT_EQ(answer, fixed("Y", 72));
    std::int32_t n = 0;
    double x = 0;
    TextFile::console_in().read_free({n, x});
    EXPECT_EQ(n, 3);
    EXPECT_EQ(x, 4.5);
    std::string line;
    TextFile::console_in().read_line(line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(TextFile::console_in().try_read_line(line), Outcome::EndOfFile);
    con.write_layout("(I4,A16)", {12, std::string("x")});
    TextFile::flush_all();
    all = x2qtest::read_file("screen");  // everything is out after flush_all
  }
  // The free-form write starts with a blank; I4 gives two blanks and 12, and A16 sets x after 15
  // blanks.
  EXPECT_EQ(all, " Do you want to overwrite ? (Y,N)\n  12               x\n");
}

}  // namespace
}  // namespace x2q
