#pragma once
// The header record of one data file: what the reader takes from its first
// lines. A plain record; the reader writes only the fields its header form
// fills, the others keep what the caller put there. Each field holds the
// line's words: see HeaderWords.
#include <QString>

struct HeaderData {
    QString new_EER;                  // evaporation-rate text of a saved file (inches per day)
    QString new_PoolArea;             // pool-area text of a saved file (square feet)
    QString new_SubTitle;             // subtitle of a saved file
    QString new_Title;                // title of a saved file
    QString original_SavedTimeStamp;  // the unit's time-stamp line, whole
    QString original_SaveSet;         // the unit's save-slot line
    QString original_Title;           // the unit's title line
};

// A header line's words: the line without the TABs and blanks at its end. A
// spreadsheet pads every row it writes to its widest one, so the unit's
// "Backyard Pool" comes back as "Backyard Pool\t\t\t"; the padding is no
// part of a title, save slot or date. What stands before the words is left
// as it is.
inline QString HeaderWords(QString line) {
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t')))
        --end;
    line.truncate(end);
    return line;
}
