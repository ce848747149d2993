/*
 * Spawns a child whose output goes into a pipe, reads that pipe to its end, then collects the exit
 * status; a browser build just reports failure.
 */
#include "app/child_process.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace app {

int RunCapturing(const std::vector<std::string>& argv, std::string& output, bool withErrors,
                 const std::vector<std::string>* env) {
#ifdef __EMSCRIPTEN__
  (void)argv;
  (void)withErrors;
  (void)env;
  output = "the browser runs no other program";
  return -1;
#else
  // The pointers borrow the strings' own storage, so the strings must outlive the spawn; the
  // closing null marks the list's end.
  auto pointers = [](const std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (const std::string& s : strings) p.push_back(const_cast<char*>(s.c_str()));
    p.push_back(nullptr);
    return p;
  };
  std::vector<char*> args = pointers(argv), envp;
  if (env) envp = pointers(*env);
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (withErrors) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, read never reports end of file and the loop below would
  // hang.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return -1;
  }
  char buffer[4096];
  // Drain before waitpid: a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  // Exit code 3 returns 3; death by a signal returns -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace app
