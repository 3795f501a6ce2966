#pragma once
// Runs one test of this executable again, in a fresh process: for what a
// process has only once (the state before the first log line, a signal's
// disposition at start).
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace testsupport {

struct FreshRun {
    int spawnError = 0;  // posix_spawn's error; the run did not happen
    int status = 0;      // the wait status of the run
};

// The test `filter` names ("Suite.Test"), with `added` ("NAME=value") on top
// of this process's environment and the signals in `atDefault` at their
// default action; waits for it to end.
inline FreshRun RunThisTestAfresh(const std::string& filter, const std::vector<std::string>& added,
                                  const std::vector<int>& atDefault = {}) {
    std::vector<std::string> settings;
    for (char** e = environ; *e; ++e)
        settings.emplace_back(*e);
    settings.insert(settings.end(), added.begin(), added.end());
    std::vector<char*> envp;
    for (std::string& s : settings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string only = "--gtest_filter=" + filter;
    char* args[] = {self.data(), only.data(), nullptr};

    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int s : atDefault)
        sigaddset(&defaults, s);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    FreshRun run;
    pid_t pid = 0;
    run.spawnError = ::posix_spawn(&pid, self.c_str(), nullptr, &attributes, args, envp.data());
    ::posix_spawnattr_destroy(&attributes);
    if (run.spawnError != 0)
        return run;
    while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    return run;
}

}  // namespace testsupport
