// A write that meets a full disk, for tests: the body runs in a forked child
// whose file size limit is `bytes`. With the limit's signal ignored a write
// past the limit fails; with the signal in force the kernel stops the child
// in the middle of the write. The body's answer is the child's exit code;
// the parent gets the child's wait status.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

template <class Body>
int status_under_file_size_limit(rlim_t bytes, bool signal_in_force, Body body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    signal(SIGXFSZ, signal_in_force ? SIG_DFL : SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return status;
}
