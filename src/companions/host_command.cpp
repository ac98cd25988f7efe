#include "companions/host_command.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "companions/replace_file.hpp"
#include "diag/notes.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

extern char** environ;

namespace x2q {

namespace {

constexpr const char* kPathAdvice =
    " (the stand-ins are in bin/ of the build folder after building, and in libexec/x2quindarol/"
    " of the installation prefix after make install: put that folder first on PATH)";

std::string format_seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

// Waits for the child, ending it when it outlives the companion timeout.
bool wait_for(pid_t pid, std::optional<double> timeout, int& status, bool& timed_out) {
  if (!timeout) {
    while (waitpid(pid, &status, 0) < 0)
      if (errno != EINTR) return false;
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(*timeout);
  for (;;) {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return true;
    if (got < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
      timed_out = true;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The source's bytes, or why they cannot be had ("" when read).
std::string read_source(const std::string& name, std::string& bytes) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return "'" + name + "' is missing";
    return "cannot read '" + name + "': " + std::strerror(errno);
  }
  const bool ok = read_all(fd, bytes);
  const std::string why = ok ? std::string() : "cannot read '" + name + "': " + std::strerror(errno);
  ::close(fd);
  return why;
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
  const std::string failed = replace_file(cmd.target, bytes, true);
  if (failed.empty()) return;
  // A later step would read the old file back as this species' own.
  if (cmd.read_back) {
    std::error_code ec;
    if (!std::filesystem::is_directory(cmd.target, ec)) std::filesystem::remove(cmd.target, ec);
    throw IoFailure(cmd.target, "cannot copy '" + cmd.source + "' to '" + cmd.target + "': " + failed);
  }
  warn("cannot copy '" + cmd.source + "' to '" + cmd.target + "': " + failed);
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
  if (!cmd.output.empty()) {
    // A new file in its place: a link planted at the name is not followed.
    std::error_code ec;
    std::filesystem::remove(cmd.output, ec);
    posix_spawn_file_actions_addopen(&actions, 1, cmd.output.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  }
  std::vector<char*> argv{const_cast<char*>(cmd.program.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, cmd.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    warn("cannot start '" + cmd.program + "': " + std::strerror(rc) + kPathAdvice);
    return;
  }
  int status = 0;
  bool timed_out = false;
  if (!wait_for(pid, cmd.timeout, status, timed_out)) {
    warn("lost track of '" + cmd.program + "': " + std::strerror(errno));
    return;
  }
  if (timed_out) {
    warn("'" + cmd.program + "' ran longer than " + format_seconds(*cmd.timeout) +
         " s (--companion-timeout) and was ended");
    return;
  }
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    // 127 is how a child reports that the program could not be executed.
    if (code == 127)
      warn("cannot start '" + cmd.program + "': exit status 127" + kPathAdvice);
    else if (code != 0)
      warn("'" + cmd.program + "' failed with exit status " + std::to_string(code));
  } else if (WIFSIGNALED(status)) {
    warn("'" + cmd.program + "' was ended by signal " + std::to_string(WTERMSIG(status)));
  }
}

}  // namespace

HostCommand copy_command(std::string source, std::string target, bool read_back) {
  HostCommand cmd;
  cmd.kind = HostCommand::Copy;
  cmd.source = std::move(source);
  cmd.target = std::move(target);
  cmd.read_back = read_back;
  return cmd;
}

HostCommand delete_command(std::string file) {
  HostCommand cmd;
  cmd.kind = HostCommand::Delete;
  cmd.source = std::move(file);
  return cmd;
}

HostCommand companion_command(std::string_view program, std::optional<double> timeout) {
  HostCommand cmd;
  cmd.kind = HostCommand::Program;
  cmd.program = std::string(program);
  cmd.timeout = timeout;
  if (program == "kortal")
    cmd.output = "NULL";
  else
    cmd.leaves = cmd.program + ".out";
  return cmd;
}

void run_host_command(const HostCommand& cmd) {
  TextFile::flush_all();
  std::cout.flush();
  std::fflush(nullptr);
  switch (cmd.kind) {
    case HostCommand::Copy:
      do_copy(cmd);
      break;
    case HostCommand::Delete:
      do_delete(cmd);
      break;
    case HostCommand::Program:
      do_program(cmd);
      break;
  }
}

}  // namespace x2q
