#pragma once
// What a data section held besides the unit's readings, kind by kind, as the
// reader finds it and the load tells it (data/load_notes.h).
#include <QString>

#include <cstddef>
#include <functional>
#include <string_view>

// What the data section held besides the unit's readings: the load tells the
// user about each kind it found.
struct DataSectionNotes {
    // Lines of one kind: how many, and the first one's number (counted from 1
    // at the file's first line) and text.
    struct Lines {
        std::size_t count = 0;
        std::size_t firstLine = 0;
        QString firstText;
    };
    Lines leftOut;   // neither blank nor a reading: no sample
    // Lines left out because their level groups thousands with a blank, a
    // no-break space or an apostrophe ("1 024", "1'024"): no sample.
    Lines grouped;
    Lines timeBack;  // readings earlier than the reading before them: still samples
    // Lines that would be readings with their fields separated by `separator`
    // (";" or ",") instead of TABs: a text save of another program. No
    // sample. The first such line's character.
    Lines otherSeparator;
    char separator = 0;
    // The last line that is not blank, taken for a reading cut short: no
    // sample. Why: it stops before a whole reading (cutUnfinished); or its
    // level has fewer digits before its decimal mark than the level before
    // and it lost the mark the readings before have (cutNoMark); or, in a
    // file without marks, it is out of line with the readings before and
    // its digits begin a level in line with them (cutOutOfLine), where the
    // line has its end and the level is less than a hundred times off
    // perhaps a real reading (cutMayBeReal); or, the second of two readings
    // without marks, it has fewer digits than the first and the line has no
    // end (cutNoEnd) or is a hundred times below.
    Lines cutShort;
    bool cutUnfinished = false;
    bool cutNoEnd = false;
    bool cutNoMark = false;
    bool cutOutOfLine = false;
    bool cutMayBeReal = false;
    // Readings that end the header's lines (a header line missing, or a line
    // like a reading added to the header): no sample.
    Lines inHeader;
    // Levels written the other way from the file's and far off the levels
    // around them ("1,5" typed among levels like "998.5"): no sample.
    Lines strays;
    // Levels kept though far off the levels beside them (a pump restarted or
    // a refill at the last reading, a misread, a small first level of a file
    // that shows nothing of the unit's own way): samples as read. Of them,
    // those that read two ways ("790,000" after levels like 7.7), with the
    // first one's level as read and read the other way.
    Lines farOff;
    Lines farOffTwoWays;
    double farOffRead = 0;
    double farOffOther = 0;
    // Levels that read two ways ("1,024": 1024 or 1.024) where neither the
    // level beside them nor the file's other levels show which: samples as
    // read (a point is the decimal mark, a comma groups thousands). The first
    // one's level as read, and read the other way.
    Lines twoWays;
    double twoWaysRead = 0;
    double twoWaysOther = 0;
    // Levels with "000" after their separator that read two ways, neither
    // reading in line with the level just before them, that the file's
    // other levels made a thousand times the other reading ("604,000" after
    // the unit's "0.5": 604000, where a spreadsheet's fixed decimals wrote
    // 604): samples as so read. The first one's level as read, and read the
    // other way.
    Lines twoWaysOutOfLine;
    double twoWaysOutOfLineRead = 0;
    double twoWaysOutOfLineOther = 0;
    // Where the levels that read one way by their own text show both ways of
    // writing numbers and all are kept: those that show a point as the
    // decimal mark or a comma grouping, and those that show the other way.
    Lines showsPointDecimal;
    Lines showsCommaDecimal;
    bool utf16 = false;  // the file is UTF-16 text, no plain text: nothing of it is a reading
    std::size_t readings = 0;
    // The time stamp, as the first reading writes it, that every reading
    // has when there are two or more and all share one time; else empty.
    QString sameTime;
};

namespace linetext {

// The text of a line of the data section, as a note quotes it.
using TextOfLine = std::function<QString(std::size_t)>;

// Counts a line of one kind for the load to tell; the first one's number and
// text are kept. `bytes` is the line as the file holds it: the padding at its
// end is no part of the text told.
void Note(DataSectionNotes::Lines& note, std::size_t lineNumber, std::string_view bytes);
// The same for a line of which only its number is at hand.
void Note(DataSectionNotes::Lines& note, std::size_t lineNumber, const TextOfLine& text);

}  // namespace linetext
