#include "platform/end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <pthread.h>

#include <fcntl.h>
#include <unistd.h>

#include "platform/last_resort.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe the handler writes to; -1 while no EndOnSignals lives.
volatile sig_atomic_t gWriteEnd = -1;
int gReadEnd = -1;

extern "C" void OnEndSignal(int signum) {
    const int saved = errno;
    const auto byte = static_cast<char>(signum);
    // A full pipe already holds a request to end.
    (void)!::write(gWriteEnd, &byte, 1);
    errno = saved;
}

}  // namespace

EndOnSignals::EndOnSignals(std::function<void()> end, QObject* parent) : QObject(parent), mEnd(std::move(end)) {
    int ends[2];
    if (gWriteEnd >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    gReadEnd = ends[0];
    gWriteEnd = ends[1];
    mNotifier = new QSocketNotifier(gReadEnd, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, [this] { onSignal(); });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        // A signal ignored when the program started stays ignored: nohup
        // starts a program so that a logout leaves it running.
        ::sigaction(kSignals[i], nullptr, &mFormer[i]);
        if (mFormer[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

EndOnSignals::~EndOnSignals() {
    if (!mNotifier)
        return;
    // The former handling first, so that no handler writes to a closed pipe.
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &mFormer[i], nullptr);
    delete mNotifier;
    ::close(gWriteEnd);
    ::close(gReadEnd);
    gWriteEnd = -1;
    gReadEnd = -1;
}

void EndOnSignals::onSignal() {
    char bytes[64];
    // Each byte is the number of a signal that came.
    while (::read(gReadEnd, bytes, sizeof bytes) > 0) {
        if (mReceived == 0)
            mReceived = bytes[0];
    }
    if (mEnd)
        LastResort::run(mEnd);
}

void EndOnSignals::EndAsBy(int signum) {
    // What stdio still holds would be lost with the process.
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signum, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signum);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signum);
    // Not reached where the signal ends the process; the shell's way of
    // saying the same otherwise.
    ::_exit(128 + signum);
}
