#pragma once
// The bytes of a data file as the save writes it: the four header lines of
// data/saved_header.h on top, then every kept line of the loaded file, Mac
// Roman with LF line ends. Built here, without a window, so that the rules of
// what is written are one unit: an earlier saved header among the kept lines
// is replaced, never doubled, and a file the reader would refuse is never
// produced.
#include <QByteArray>
#include <QString>

#include "platform/text_list.h"

namespace savedfile {

// The header's values as written after their prefixes: the title and
// subtitle as typed, the rate in inches per day ("#.0000") and the area in
// square feet ("#.0"), already formatted.
struct HeaderValues {
    QString title;
    QString subTitle;
    QString rate;
    QString area;
};

// The file's bytes, or nothing and the refusal's reason when the reader would
// refuse them (more bytes or more lines than it loads).
struct Built {
    QByteArray bytes;
    QString refusal;  // empty when the bytes may be written
};

// `lastLineUnended`: the file's last line had no line end and is written as
// read, without one (TextDataFile::LastLineUnended: a line cut short, or
// nothing but padding); every other line gets an LF.
Built Build(const HeaderValues& header, const macroman::TextList& kept, bool lastLineUnended = false);

}  // namespace savedfile
