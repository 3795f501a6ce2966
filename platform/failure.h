#pragma once
// The one way a failure reaches the user: one call writes the log line and
// shows the message, both made from the same words, so that what the log
// says and what the user read cannot drift apart. Every message box that
// reports a failure goes through here (the load, the save, the export and the
// last-resort handler); nothing else calls Alerts for a failure.
#include <QString>

namespace Failure {

struct Words {
    // The step that failed, as the log names it ("button_SaveDataFile_Action:  save failed").
    QString where;
    // What failed, as the user is told ("The data file could not be saved.").
    QString what;
    // The file concerned, named once; empty when no file is.
    QString file;
    // Why, in the system's own words where it gave them ("File too large").
    QString why;
};

// Logs "<where>: <file>: <why>" (without "<file>: " when there is none) and
// shows <what>, with the file and the reason as the detail, each on one line
// with the escapes of escapes::Visible. Never throws.
void Report(const Words& words) noexcept;

}  // namespace Failure
