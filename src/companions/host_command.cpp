#include "companions/host_command.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

#include "companions/interrupt_cleanup.hpp"
#include "companions/replace_file.hpp"
#include "diag/notes.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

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
      // The whole group: a wrapper's children would outlive it and hold our output open.
      ::kill(-pid, SIGKILL);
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
    // Leaving the old target would pass an earlier species' file off as this
    // one's; it goes, kept as target~ like any copy replaced.
    warn("cannot copy '" + cmd.source + "' to '" + cmd.target + "': " + why);
    if (const std::string kept = set_aside(cmd.target); !kept.empty()) throw IoFailure(cmd.target, kept);
    return;
  }
  const Replacement done = replace_file(cmd.target, bytes, true);
  if (done.failed.empty()) return;
  const std::string said = "cannot copy '" + cmd.source + "' to '" + cmd.target + "': " + done.failed;
  // The old copy stays as it was: a hand edit is never lost. A later step
  // would read it back as this species' own, and one that cannot be kept is
  // not replaced: either way the species fails.
  if (cmd.read_back || done.old_not_kept) throw IoFailure(cmd.target, said);
  warn(said);
}

void do_delete(const HostCommand& cmd) {
  std::error_code ec;
  std::filesystem::remove(cmd.source, ec);  // a missing file is no error
  if (ec) warn("cannot remove '" + cmd.source + "': " + ec.message());
}

// Reports an errno through the pipe and ends the child as a shell would.
[[noreturn]] void child_fails(int report) {
  const int e = errno;
  [[maybe_unused]] const ssize_t n = ::write(report, &e, sizeof e);
  ::_exit(127);
}

// Starts the program in a process group of its own, ended with the run when
// the run is killed; its standard output into `output` when set. The pid, or
// -1 with errno set when it could not be started.
pid_t start_companion(const HostCommand& cmd) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t parent = ::getpid();
  std::vector<char*> argv{const_cast<char*>(cmd.program.c_str()), nullptr};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    // SIGKILL of the run ends the companion too; a run gone before this line is seen at once.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!cmd.output.empty()) {
      // A new file in its place: a link planted at the name is not followed.
      const int fd = ::open(cmd.output.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (fd < 0 || ::dup2(fd, 1) < 0) child_fails(report[1]);
      ::close(fd);
    }
    ::execvp(cmd.program.c_str(), argv.data());
    child_fails(report[1]);
  }
  const int fork_errno = errno;
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    errno = fork_errno;
    return -1;
  }
  ::setpgid(pid, pid);  // also here, so that the group exists before we may end it
  set_running_group(pid);
  int child_errno = 0;
  ssize_t got;
  while ((got = ::read(report[0], &child_errno, sizeof child_errno)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof child_errno)) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    set_running_group(0);
    errno = child_errno;
    return -1;
  }
  return pid;
}

// A companion that ends well but leaves a file the run needs missing or
// empty, or of a shape the run cannot read, is as wrong as one that fails.
void check_what_it_made(const HostCommand& cmd) {
  for (const std::string& file : cmd.makes) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
      warn("'" + cmd.program + "' ended without leaving '" + file + "'");
      return;
    }
    if (S_ISREG(st.st_mode) && st.st_size == 0) {
      warn("'" + cmd.program + "' left '" + file + "' empty");
      return;
    }
  }
  if (!cmd.check) return;
  if (const std::string wrong = cmd.check(); !wrong.empty()) warn("'" + cmd.program + "' left " + wrong);
}

void do_program(const HostCommand& cmd) {
  if (!cmd.leaves.empty()) {
    std::error_code ec;
    std::filesystem::remove(cmd.leaves, ec);
  }
  if (!cmd.output.empty()) {
    std::error_code ec;
    std::filesystem::remove(cmd.output, ec);
  }
  const pid_t pid = start_companion(cmd);
  if (pid < 0) {
    warn("cannot start '" + cmd.program + "': " + std::strerror(errno) + kPathAdvice);
    return;
  }
  int status = 0;
  bool timed_out = false;
  const bool waited = wait_for(pid, cmd.timeout, status, timed_out);
  set_running_group(0);
  if (!waited) {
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
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) check_what_it_made(cmd);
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
  // Its input, which the run keeps as a copy, and its report.
  cmd.makes = {cmd.program + ".dat", program == "kortal" ? cmd.output : cmd.leaves};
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
