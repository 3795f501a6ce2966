#pragma once
// Runs part of a test as an ordinary user. CI runs the suite as root, for whom
// every permission check passes; a rule that depends on permissions is only
// tested in a process without that privilege.
//
// The part runs in a forked child, which is safe only in a test executable
// with no threads and no application object (the plain executables of
// tests/platform/, tests/data/ and tests/plot/): a fork copies only the
// calling thread, so a lock another thread held, Qt's among them, stays held
// in the child for ever.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testsupport {

// The user and group an ordinary user is dropped to when the suite runs as root.
constexpr uid_t kOrdinaryUid = 65534;
constexpr gid_t kOrdinaryGid = 65534;

// Who the child becomes: by default the ordinary user with no other groups.
struct Identity {
    uid_t uid = kOrdinaryUid;
    gid_t gid = kOrdinaryGid;
    std::vector<gid_t> groups;  // supplementary groups
};

struct ChildOutcome {
    bool succeeded = false;
    std::string message;  // what the child wrote for the parent, or why it failed
};

// Forks; the child drops to `who` (its user, its group and exactly its
// supplementary groups) when it is root (else keeps its user), runs `body` and
// exits with its result. `body` returns true for success and may put text for
// the parent in its argument. The child never returns into the test: gtest's
// assertions do not reach the parent, so report failures through the result
// and the text. `beforeDropping`, if given, runs in the child first, still
// as root; it returns why it failed, or nothing.
inline ChildOutcome RunAs(const Identity& who, const std::function<bool(std::string& message)>& body,
                          const std::function<std::string()>& beforeDropping = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {false, std::string("pipe: ") + std::strerror(errno)};
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {false, std::string("fork: ") + std::strerror(errno)};
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string message;
        bool ok = false;
        if (beforeDropping)
            message = beforeDropping();
        if (!message.empty()) {
            message = "before dropping to an ordinary user: " + message;
        } else if (::geteuid() == 0 && (::setgroups(who.groups.size(), who.groups.data()) != 0 ||
                                        ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0 || ::geteuid() == 0)) {
            message = std::string("cannot drop to an ordinary user: ") + std::strerror(errno);
        } else {
            try {
                ok = body(message);
            } catch (const std::exception& e) {
                message += std::string("exception: ") + e.what();
            } catch (...) {
                message += "unknown exception";
            }
        }
        for (size_t done = 0; done < message.size();) {
            const ssize_t n = ::write(pipeFds[1], message.data() + done, message.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        ::_exit(ok ? 0 : 1);  // no exit handlers: they belong to the parent
    }
    ::close(pipeFds[1]);
    ChildOutcome outcome;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        outcome.message.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        outcome.message += "; the child was killed by signal " + std::to_string(WTERMSIG(status));
    outcome.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// RunAs the ordinary user with no other groups.
inline ChildOutcome RunAsOrdinaryUser(const std::function<bool(std::string& message)>& body) {
    return RunAs(Identity{}, body);
}

// The same for a body written with gtest's assertions: run directly when the
// suite is not root, else in the dropped child, whose failed assertions (printed
// by the child) fail the calling test.
inline void AsOrdinaryUser(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const ChildOutcome outcome = RunAsOrdinaryUser([&](std::string&) {
        body();
        std::fflush(nullptr);
        return !::testing::Test::HasFailure();
    });
    EXPECT_TRUE(outcome.succeeded) << "the ordinary user's part failed" << outcome.message;
}

}  // namespace testsupport
