/*
 * Starts a program by fork and exec and turns the way it ended into one number. The parent learns
 * whether exec worked through a pipe that closes itself on success. A successful StartChild hands
 * out a process id that the caller passes to WaitChild, which also clears the process from the
 * system's table.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel::platform {
namespace {

// Ignored signals stay ignored across exec, so these are put back to their default action in the
// child.
constexpr int kDefaultedSignals[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,   SIGPIPE,
                                     SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGCHLD};

}  // namespace

Status StartChild(const std::vector<std::string>& argv, const ChildSetup& setup, int* pid) {
  if (argv.empty()) return Status::Invalid("no program to start");
  // The pointers lead into argv's own strings. The list is built before the fork because
  // allocating memory in the child is not async-signal-safe.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const char* directory = setup.directory.empty() ? nullptr : setup.directory.c_str();

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return Status::FromErrno(errno, "pipe");
  pid_t child = ::fork();
  if (child < 0) {
    // Saved first, since close may change errno.
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    return Status::FromErrno(err, "fork");
  }
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
    struct sigaction dflt {};
    dflt.sa_handler = SIG_DFL;
    sigemptyset(&dflt.sa_mask);
    for (int sig : kDefaultedSignals) ::sigaction(sig, &dflt, nullptr);
    // The signal mask also survives exec, so a signal blocked in the parent would stay blocked in
    // the new program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (setup.stdinFd >= 0) ::dup2(setup.stdinFd, STDIN_FILENO);
    if (setup.stdoutFd >= 0) ::dup2(setup.stdoutFd, STDOUT_FILENO);
    if (setup.stderrFd >= 0) ::dup2(setup.stderrFd, STDERR_FILENO);
    // This comes before exec, so a program name with a relative path is looked up from the new
    // directory.
    if (directory && ::chdir(directory) != 0) {
      // Starting in the inherited directory is better than not starting at all.
    }
    ::execvp(args[0], args.data());
    int err = errno;
    ssize_t ignored = ::write(report[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int err = 0;
  ssize_t got;
  // Waits until exec has succeeded or failed. Success closes the child's write end and read gives
  // 0; that end of the file only comes because the parent has closed its own write end too.
  do {
    got = ::read(report[0], &err, sizeof err);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof err)) {
    int ignored;
    // The child has already given up; waiting for it here keeps it from staying behind as a
    // zombie.
    WaitChild(child, &ignored).IgnoreError();
    return Status::FromErrno(err, "cannot start " + argv[0]);
  }
  *pid = child;
  return Status::Ok();
}

// A child killed by signal 9 gives 137. On an error `exitCode` is left as it was.
Status WaitChild(int pid, int* exitCode) {
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &status, 0);
    if (done == pid) break;
    if (done < 0 && errno == EINTR) continue;
    return Status::FromErrno(errno, "waiting for process " + std::to_string(pid));
  }
  if (WIFEXITED(status)) {
    *exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    *exitCode = 128 + WTERMSIG(status);
  } else {
    *exitCode = 0;
  }
  return Status::Ok();
}

// Applies to the whole process: a write to a broken pipe then fails with EPIPE. StartChild undoes
// it for the child.
void IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace kestrel::platform
