#pragma once
// What a load tells the user about the parts of a data file it could not use
// as the unit wrote them: lines that are no readings, readings whose time goes
// back, a last line cut short, readings among the header's lines, a file
// without readings or with too few for a rate, a saved header that lost part of its four lines, and a
// saved rate or area that is no number.
// The words are made here, without a window, so that the message box and the
// log say the same.
#include <QString>
#include <QStringList>

#include "data/text_data_file.h"
#include "platform/text_list.h"

namespace loadnotes {

struct Words {
    QString what;          // the box's text; empty when there is nothing to tell
    QStringList findings;  // one sentence for each kind of thing found
};

// `lines` are the file's lines as the reader kept them (header included);
// `rate` and `area` the saved header's values as read (empty for a unit's
// file).
Words Compose(const DataSectionNotes& notes, const macroman::TextList& lines, const QString& rate, const QString& area);

// A line of the file as a message shows it: cut to about 60 characters with
// "…", every character that could read as something else escaped.
QString Quoted(const QString& line);

}  // namespace loadnotes
