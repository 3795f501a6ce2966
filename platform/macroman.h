#pragma once
// Mac Roman text: the handheld unit writes its data files in it, and the save
// writes it back. Bytes 0x00-0x7F are ASCII (NUL kept); 0x80-0xFF go through a
// 128-entry table built once from glibc iconv ("MACINTOSH"). Every Mac Roman
// character lies in the Basic Multilingual Plane, so one byte is one QChar and
// byte offsets in a line equal character offsets in its decoded text.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

namespace macroman {

// Decodes Mac Roman bytes.
QString Decode(std::string_view bytes);

// Encodes text as Mac Roman; a character Mac Roman cannot hold becomes "?"
// (one "?" per character, a surrogate pair counting as one).
QByteArray Encode(QStringView text);

// Appends to out what Encode(Decode(bytes)) gives, without a string in
// between: for a file's own lines, which the save writes back.
void AppendRecoded(std::string_view bytes, QByteArray& out);

// Reads lines from a byte buffer. A line ends at CRLF, CR or LF, or at CR CR
// LF (a CRLF file converted twice); a line ending at the very end of the
// buffer adds no empty line after it.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(QByteArray bytes);

    // True when no line is left.
    bool atEnd() const { return mPos >= static_cast<qsizetype>(mBytes.size()); }

    // The bytes of the next line without its line end; empty once atEnd().
    // The view stays valid as long as the reader.
    std::string_view nextLineBytes();

    // The next line decoded; empty text once atEnd().
    QString readLine() { return Decode(nextLineBytes()); }

    // True when the line handed out last was the buffer's last line and had
    // no line end; false for a line beyond the end.
    bool lastLineUnended() const { return mLastUnended; }

    // At the very start of the buffer only: steps over the bytes EF BB BF of
    // a UTF-8 byte-order mark, which an editor may put before line 1 and which
    // Mac Roman would read as three characters of that line. True when it did.
    bool skipUtf8ByteOrderMark();

    // How many lines are left, by the rules above: for reserving room up
    // front and for refusing a file of too many lines before reading them.
    size_t remainingLineCount() const;

    // The whole buffer; every view nextLineBytes() hands out lies inside it.
    const QByteArray& buffer() const { return mBytes; }

private:
    QByteArray mBytes;
    qsizetype mPos = 0;
    bool mLastUnended = false;
};

// Every line of a buffer, decoded (the rules of LineReader).
std::vector<QString> SplitLines(const QByteArray& bytes);

}  // namespace macroman
