#pragma once
// Reader of one data file of the handheld unit: a header of five lines (the
// unit's form) or nine lines (the form this program saves, recognised by its
// first four lines, see data/saved_header.h), then one TAB-separated sample
// per line. Every line read is appended, in file order, to the caller's line
// list.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/header_data.h"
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
    static constexpr std::int64_t kMaxLines = 3'000'000;

    // Reads the header into `header` (only the fields of its form) and appends
    // its lines to `lines`. Lines beyond the end of a short file read as empty
    // text and are appended too. A UTF-8 byte-order mark before line 1 is
    // skipped, in either form.
    virtual void ParseHeaderSection(HeaderData& header, macroman::TextList& lines);
    virtual void ParseHeaderSection(HeaderData& header, std::vector<QString>& lines);

    // Reads every remaining line: each one is appended to `lines` and yields
    // exactly one entry in each of the four columns. Note the order of the
    // first two (mark numbers before point numbers). The lists keep the lines
    // and time stamps as ranges of the file's bytes, which they share with
    // this reader; the vector form hands out the same texts as strings.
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

    QString p_File;                      // path of the data file
    macroman::LineReader p_TextInput;    // the open file; reading goes on where it stopped

    // Made empty with the reader; nothing reads or writes them afterwards.
    std::vector<std::int64_t> p_byref_MarkNumbers;
    std::vector<std::int64_t> p_byref_PointNumbers;
    std::vector<QString> p_byref_TimeStamps;
    std::vector<std::int64_t> p_byref_Values;
};
