// Kills a process DELAY_MS milliseconds after something was done to it, through a handle
// on the process itself (a pidfd), so that a process that ended before the kill is never
// mistaken for another that has since been given its number.
//
//   kill_during PID DELAY_MS term          send SIGTERM, then SIGKILL DELAY_MS later
//   kill_during PID DELAY_MS run CMD...    start CMD, then SIGKILL DELAY_MS later; waits
//                                          for CMD and returns its exit code
//
// Exits 2 when PID is not running to begin with.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int PidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

void PidfdSignal(int pidfd, int signal) {
  // ESRCH: it has ended meanwhile, which is one of the outcomes asked for.
  ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[3], "term") != 0 && std::strcmp(argv[3], "run") != 0) ||
      (std::strcmp(argv[3], "run") == 0 && argc < 5)) {
    std::fprintf(stderr, "usage: kill_during PID DELAY_MS term | run CMD...\n");
    return 2;
  }
  const int pidfd = PidfdOpen(static_cast<pid_t>(std::atoi(argv[1])));
  if (pidfd < 0) {
    std::perror("kill_during: pidfd_open");
    return 2;
  }
  const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argv[2]));
  pid_t child = -1;
  if (std::strcmp(argv[3], "term") == 0) {
    PidfdSignal(pidfd, SIGTERM);
  } else {
    child = ::fork();
    if (child == 0) {
      ::execvp(argv[4], argv + 4);
      std::_Exit(127);
    }
  }
  std::this_thread::sleep_until(due);
  PidfdSignal(pidfd, SIGKILL);
  ::close(pidfd);
  if (child <= 0) return 0;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
