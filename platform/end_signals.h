#pragma once
// Ending the program cleanly when the system asks it to end: a logout
// (SIGHUP), `kill` (SIGTERM), an interrupt from the terminal (SIGINT).
#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

// While it lives, each of these signals runs `end` in the event loop instead
// of killing the program on the spot, so that the program ends as after its
// own Quit and removes what it made. The handler itself only writes one byte
// to a pipe that the loop watches: nothing else is safe inside a handler.
// One at a time; the signals' former handling returns when it goes.
//
// A caller reads from the exit status whether the program was ended: once
// everything is cleaned up, EndAsBy(received()) ends the process as the
// signal would have ended it (a shell reads 143 after SIGTERM).
class EndOnSignals : public QObject {
public:
    explicit EndOnSignals(std::function<void()> end, QObject* parent = nullptr);
    ~EndOnSignals() override;
    EndOnSignals(const EndOnSignals&) = delete;
    EndOnSignals& operator=(const EndOnSignals&) = delete;

    // Whether the handlers are in place (a pipe could be made).
    bool active() const { return mNotifier != nullptr; }
    // The signal that asked the program to end, the first one where several
    // did; 0 while none has.
    int received() const { return mReceived; }

    // Ends the process as `signum` does by default: with its handling put
    // back to the default, unblocked, and raised again.
    [[noreturn]] static void EndAsBy(int signum);

private:
    void onSignal();

    std::function<void()> mEnd;
    QSocketNotifier* mNotifier = nullptr;
    int mReceived = 0;
    struct sigaction mFormer[3]{};
};
