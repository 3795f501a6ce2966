#pragma once
// Reader of one data file of the handheld unit: a header of five lines (the
// unit's form) or nine lines (the form this program saves, recognised by its
// first four lines, see data/saved_header.h), then the unit's readings, one a
// line, among whatever else an editor or a second test left there. Every line
// read is appended, in file order, to the caller's line list; only readings
// become samples.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data_section_notes.h"
#include "data/header_data.h"
#include "data/line_text.h"
#include "platform/macroman.h"
#include "platform/text_list.h"

// Raised by TextDataFile::ReadFile and Open for a file that cannot be opened
// or read, or that is too large to be a data file of the unit. The file and
// the reason travel apart, so that a report names the file once and gives the
// reason as it stands; what() joins them ("cannot open data file "<file>":
// <reason>") for a handler that has only the text.
class DataFileError : public std::runtime_error {
public:
    // `step` is what could not be done: "open", "read" or "load".
    DataFileError(const QString& file, const char* step, const QString& reason);

    // The file refused, as the caller named it.
    const QString& file() const noexcept { return mFile; }
    // Why, in the system's own words where it gave them ("Permission denied").
    const QString& reason() const noexcept { return mReason; }

private:
    QString mFile;
    QString mReason;
};

class TextDataFile {
public:
    // Logs "TextDataFile constructor called" and keeps the file's path.
    explicit TextDataFile(const QString& file);
    // Logs "TextDataFile destructor called".
    virtual ~TextDataFile();

    TextDataFile(const TextDataFile&) = delete;
    TextDataFile& operator=(const TextDataFile&) = delete;

    // Opens the file and reads it, decoded as Mac Roman. Throws DataFileError
    // when the file cannot be opened or read, or exceeds either limit below.
    virtual void Open();
    // Takes the file's bytes as ReadFile gave them instead of reading again.
    void Open(QByteArray bytes);

    // Every byte of a regular file, read in pieces. Throws DataFileError when
    // the file cannot be opened or read, or exceeds either limit below; a
    // file that is not there (any more) gives the reason "the file no longer
    // exists".
    static QByteArray ReadFile(const QString& file);

    // The most a data file may hold: three times the largest file a unit
    // makes (a million samples, about 25 MB). Every line costs about 200
    // bytes once loaded and drawn, besides the file's own bytes, so no file
    // within both limits takes a load much beyond 700 MB.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t(64) << 20;
    static constexpr std::int64_t kMaxLines = static_cast<std::int64_t>(linetext::kMaxLines);

    // Reads the header into `header` (only the fields of its form) and appends
    // its lines to `lines`. Lines beyond the end of a short file read as empty
    // text and are appended too. A UTF-8 byte-order mark before line 1 is
    // skipped, in either form. Readings that end the header (the header's
    // last line of the file a reading, and every line from the first of
    // them down to it) are noted in Notes().inHeader: a header line is
    // missing and they stand in its place, or a line like a reading was
    // added to the header.
    virtual void ParseHeaderSection(HeaderData& header, macroman::TextList& lines);
    virtual void ParseHeaderSection(HeaderData& header, std::vector<QString>& lines);

    // Reads every remaining line and appends it to `lines`. A line that is a
    // reading yields one entry in each of the four columns; no other line
    // does. A reading is a line whose second field is a time in the unit's
    // form (minutes, a colon, seconds, digits only, an optional ".digits",
    // blanks around it) and whose third is a number as a spreadsheet column
    // writes one in any locale (num::SeparatedNumber); fields after the
    // fourth are a note. Fields are split on TABs, or on runs of blanks in a
    // line without a TAB; padding at a line's end (blanks, TABs, NULs, other
    // control characters) is dropped first, and a line of nothing else is
    // blank and skipped. A line split on blanks whose level of one to three
    // digits (a sign aside) is followed by a field that begins with exactly
    // three digits ("1 024") is no reading: a number grouped with a blank,
    // told apart, as a level grouped with a no-break space or an apostrophe.
    // A line that is no reading but would be one with its fields split at
    // ";" or "," is told apart. Once all are read, the levels are judged in
    // line with each other (data/levels_look.h): a level written against
    // the file's way and far off the series is a stray, no sample, told; a
    // level that reads two ways ("1.024") means the reading within ten times
    // of its neighbour, else what the file's other levels show, else it is
    // told. The file's last line that is not blank, with or without its end,
    // is cut short and no sample when it is no reading but begins like one
    // (a point number, then a time or the start of one, or a whole time and
    // a level that ends in its decimal mark), or when it is a reading
    // without a mark after its level that a cut could leave (LevelsLook::
    // CutAt).
    // Note the order of the first two columns (mark numbers before point
    // numbers). The lists keep the lines and time stamps as ranges of the
    // file's bytes, which they share with this reader; the vector form hands
    // out the same texts as strings. What was not taken is in Notes().
    virtual void ParseDataSection(std::vector<std::int64_t>& markNumbers,
                                  std::vector<std::int64_t>& pointNumbers,
                                  macroman::TextList& timeStamps,
                                  std::vector<double>& values,
                                  macroman::TextList& lines);
    virtual void ParseDataSection(std::vector<std::int64_t>& markNumbers,
                                  std::vector<std::int64_t>& pointNumbers,
                                  std::vector<QString>& timeStamps,
                                  std::vector<double>& values,
                                  std::vector<QString>& lines);

    // Logs "unload"; nothing else.
    virtual void Unload();

    // What the reader found besides whole readings after the header, and
    // readings among the header's lines.
    const DataSectionNotes& Notes() const { return mNotes; }
    // True when the file's last line had no line end and a save must write
    // it back as it was read, without one: a line cut short (given an end,
    // the part of a reading would read as a whole one; left as it is, a
    // reload tells of it again) or a line of nothing but padding. A save
    // ends every other line.
    bool LastLineUnended() const { return mLastLineUnended; }

    QString p_File;                      // path of the data file
    macroman::LineReader p_TextInput;    // the open file; reading goes on where it stopped

    // Made empty with the reader; nothing reads or writes them afterwards.
    std::vector<std::int64_t> p_byref_MarkNumbers;
    std::vector<std::int64_t> p_byref_PointNumbers;
    std::vector<QString> p_byref_TimeStamps;
    std::vector<std::int64_t> p_byref_Values;

private:
    QString ReadHeaderLine();

    DataSectionNotes mNotes;
    std::size_t mLinesRead = 0;  // header lines included, as the file counts them
    bool mLastLineUnended = false;
};
