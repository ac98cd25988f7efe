#include "companions/hostcommand.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "textio/fixedtext.hpp"
#include "textio/textfile.hpp"

extern char** environ;

namespace x2q {

namespace {

bool g_warned = false;

std::string strip(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(trimmed(s.substr(b)));
}

// The source's bytes, or why they cannot be had ("" when read).
std::string read_source(const std::string& name, std::string& bytes) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return "'" + name + "' is missing";
    return "cannot read '" + name + "': " + std::strerror(errno);
  }
  char buf[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got > 0) {
      bytes.append(buf, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      const std::string why = "cannot read '" + name + "': " + std::strerror(errno);
      ::close(fd);
      return why;
    }
  }
  ::close(fd);
  return {};
}

void do_copy(const HostCommand& cmd) {
  std::string bytes;
  const std::string why = read_source(cmd.source, bytes);
  if (!why.empty()) {
    // Leaving the old target would pass an earlier species' file off as this one's.
    std::error_code ec;
    std::filesystem::remove(cmd.target, ec);
    warn("cannot copy '" + cmd.source + "' to '" + cmd.target + "': " + why);
    return;
  }
  std::ofstream out(cmd.target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) warn("cannot copy '" + cmd.source + "' to '" + cmd.target + "': cannot write '" +
                 cmd.target + "'");
}

void do_delete(const HostCommand& cmd) {
  std::error_code ec;
  std::filesystem::remove(cmd.source, ec);  // a missing file is no error
  if (ec) warn("cannot remove '" + cmd.source + "': " + ec.message());
}

void do_program(const HostCommand& cmd) {
  if (!cmd.leaves.empty()) {
    std::error_code ec;
    std::filesystem::remove(cmd.leaves, ec);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!cmd.output.empty())
    posix_spawn_file_actions_addopen(&actions, 1, cmd.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0666);
  std::vector<char*> argv{const_cast<char*>(cmd.program.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, cmd.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    warn("cannot start '" + cmd.program + "': " + std::strerror(rc));
    return;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      warn("lost track of '" + cmd.program + "': " + std::strerror(errno));
      return;
    }
  }
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    // 127 is how a child reports that the program could not be executed.
    if (code == 127)
      warn("cannot start '" + cmd.program + "': exit status 127");
    else if (code != 0)
      warn("'" + cmd.program + "' failed with exit status " + std::to_string(code));
  } else if (WIFSIGNALED(status)) {
    warn("'" + cmd.program + "' was ended by signal " + std::to_string(WTERMSIG(status)));
  }
}

}  // namespace

std::string command_text(std::string_view a, std::string_view b, std::string_view c,
                         std::string_view d) {
  std::string s;
  s.append(a).append(b).append(c).append(d);
  if (s.size() < 72) s.resize(72, ' ');
  return s;
}

HostCommand copy_command(std::string_view copyword, std::string_view middle, std::string_view name,
                         std::string_view ending) {
  HostCommand cmd;
  cmd.kind = HostCommand::Copy;
  cmd.text = command_text(copyword, middle, name, ending);
  cmd.source = strip(middle);
  cmd.target = std::string(name) + std::string(ending);
  return cmd;
}

HostCommand delete_command(std::string_view delword, std::string_view rest) {
  HostCommand cmd;
  cmd.kind = HostCommand::Delete;
  cmd.text = command_text(delword, rest);
  cmd.source = strip(rest);
  return cmd;
}

HostCommand companion_command(std::string_view program) {
  HostCommand cmd;
  cmd.kind = HostCommand::Program;
  cmd.program = std::string(program);
  if (program == "kortal") {
    cmd.output = "NULL";
    cmd.text = "kortal > NULL";
  } else {
    cmd.text = cmd.program;
    cmd.leaves = cmd.program + ".out";
  }
  return cmd;
}

void run_host_command(const HostCommand& cmd) {
  // A child writes to the same standard output and may read files this run has written, so text
  // still in our buffers would appear out of order or be missing for it.
  TextFile::flush_all();
  std::cout.flush();
  std::fflush(nullptr);
  switch (cmd.kind) {
    case HostCommand::Copy: do_copy(cmd); break;
    case HostCommand::Delete: do_delete(cmd); break;
    case HostCommand::Program: do_program(cmd); break;
  }
}

void warn(std::string_view message) {
  g_warned = true;
  std::cerr << "x2quindarol: warning: " << message << '\n' << std::flush;
}

bool warnings_given() { return g_warned; }
void reset_warnings() { g_warned = false; }

}  // namespace x2q
