// The bytes a save writes: the four header lines on top of the kept lines,
// an earlier header replaced, and nothing the reader would refuse.
#include "data/saved_file.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "data/header_data.h"
#include "data/text_data_file.h"
#include "platform/text_list.h"

namespace {

// Bytes of a literal, NULs included.
template <std::size_t N>
QByteArray Bytes(const char (&s)[N]) {
    return QByteArray(s, static_cast<qsizetype>(N - 1));
}

const savedfile::HeaderValues kHeader{QStringLiteral("Now"), QStringLiteral("Sub"), QStringLiteral(".1875"),
                                      QStringLiteral("300.0")};
const QByteArray kHeaderBytes = "Title: Now\nSubTitle: Sub\nEstimated Evaporation Rate: .1875\nPool Area: 300.0\n";

// A file's bytes read as the main window reads them: its header and every line.
struct ReadBack {
    HeaderData header;
    macroman::TextList lines;
    bool lastLineUnended = false;
};
ReadBack Read(QByteArray bytes) {
    TextDataFile reader(QStringLiteral("unused"));
    reader.Open(std::move(bytes));
    ReadBack out;
    reader.ParseHeaderSection(out.header, out.lines);
    std::vector<std::int64_t> marks, points;
    macroman::TextList stamps;
    std::vector<double> values;
    reader.ParseDataSection(marks, points, stamps, values, out.lines);
    out.lastLineUnended = reader.LastLineUnended();
    return out;
}

// A file never gets two sets of header lines: four kept lines that begin
// with the four prefixes, in order and in any letter case, are replaced;
// anything else gets the four lines on top.
TEST(SavedFile, ReplacesAnEarlierHeaderAndNeverDoublesIt) {
    const struct {
        const char* name;
        std::vector<QString> kept;
        int keptFrom;  // index of the first kept line written after the new header
    } cases[] = {
        {"a unit's lines", {"Backyard Pool", "SAVE 03", "Saved: 2023-06-14 10:22", "u", "v", "1\t0:00\t5\t1"}, 0},
        {"a saved header",
         {"Title: Old", "SubTitle: Older", "Estimated Evaporation Rate: .3000", "Pool Area: 1.0", "Dev", "SAVE 01",
          "1\t0:00\t5\t1"},
         4},
        {"a unit's title that looks like a header", {"Title: Dev", "SAVE 01", "Saved: x", "a", "b"}, 0},
        {"lower-case prefixes",
         {"title: Old", "subtitle: Older", "estimated evaporation rate: .3000", "pool area: 1.0"},
         4},
        {"prefixes out of order",
         {"SubTitle: Older", "Title: Old", "Estimated Evaporation Rate: .3000", "Pool Area: 1.0"},
         0},
        {"a short file's empty lines", {"Dev", "", "", "", ""}, 0},
        {"only a saved header", {"Title: ", "SubTitle: ", "Estimated Evaporation Rate: ", "Pool Area: "}, 4},
        {"a saved header an editor touched",
         {"  Title:Old", "\tSubTitle:\tOlder", "Estimated Evaporation Rate:.3000", " Pool Area: 1.0", "Dev"},
         4},
        {"a saved header that lost a line", {"Title: Old", "SubTitle: Older", "Pool Area: 1.0", "Dev"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray expected = kHeaderBytes;
        for (size_t i = static_cast<size_t>(c.keptFrom); i < c.kept.size(); ++i)
            expected += c.kept.at(i).toLatin1() + '\n';
        const savedfile::Built built = savedfile::Build(kHeader, macroman::TextList(c.kept));
        EXPECT_TRUE(built.refusal.isEmpty()) << built.refusal.toStdString();
        EXPECT_EQ(built.bytes, expected);
    }
}

// A save ends every whole line, the last one too where the file lacked its
// end. A last line the load told as cut short stays without one, so that it
// does not become a whole reading and a reload tells of it again; a last line
// of nothing but padding is written as read.
TEST(SavedFile, ALastLineGetsItsEndUnlessItWasCutShortOrPadding) {
    const QByteArray top = "Dev\nSAVE 01\nSaved: x\nu\n";  // the unit's header but its last line
    const QByteArray unit = top + "v\n1\t0:00\t1000\t7\n";
    const struct {
        const char* name;
        QByteArray file;
        QByteArray saved;  // what the save writes below its own header
    } cases[] = {
        {"a whole reading with its end", unit + "2\t30:00\t994\t7\n", unit + "2\t30:00\t994\t7\n"},
        {"a whole reading without its end", unit + "2\t30:00\t994\t7", unit + "2\t30:00\t994\t7\n"},
        {"a whole reading without its end, its mark empty", unit + "2\t30:00\t994\t", unit + "2\t30:00\t994\t\n"},
        {"a whole reading without its end, NULs glued to it", unit + Bytes("2\t30:00\t994\t7\0\0"),
         unit + Bytes("2\t30:00\t994\t7\0\0\n")},
        {"a note without its end", unit + "pump off", unit + "pump off\n"},
        {"a reading cut short", unit + "2\t30:00\t99", unit + "2\t30:00\t99"},
        {"a reading cut short, ended since", unit + "2\t30:00\t99\n", unit + "2\t30:00\t99\n"},
        {"a reading cut short, padding after it", unit + "2\t30:00\t99\n\x1a", unit + "2\t30:00\t99\n\x1a"},
        {"blanks without their end", unit + "2\t30:00\t994\t7\n  \t", unit + "2\t30:00\t994\t7\n  \t"},
        {"a Ctrl-Z after the last line", unit + "2\t30:00\t994\t7\r\n\x1a", unit + "2\t30:00\t994\t7\n\x1a"},
        {"a header line without its end", top + "v", top + "v\n"},
        {"a header line of padding without its end", top + "\x1a", top + "\x1a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadBack read = Read(c.file);
        const savedfile::Built built = savedfile::Build(kHeader, read.lines, read.lastLineUnended);
        EXPECT_EQ(built.bytes, kHeaderBytes + c.saved);
    }
}

// The kept lines go back byte for byte, as they were read; only the header's
// texts are encoded, and a line break in them becomes a blank.
TEST(SavedFile, KeepsTheReadBytesAndWritesTheHeaderAsOneLineEach) {
    const QByteArray file = Bytes("Caf\x8E\0 Pool\nSAVE \xA5 04\n");
    macroman::TextList kept;
    kept.pushMacRoman(file, std::string_view(file.constData(), 10));
    kept.pushMacRoman(file, std::string_view(file.constData() + 11, 9));
    const savedfile::Built built =
        savedfile::Build({QStringLiteral("Back\nyard \u00e9"), QStringLiteral("two\r\nlines"), QStringLiteral(".2500"),
                          QStringLiteral("450.0")},
                         kept);
    EXPECT_EQ(built.bytes, Bytes("Title: Back yard \x8E\nSubTitle: two  lines\nEstimated Evaporation Rate: .2500\n"
                                 "Pool Area: 450.0\n") +
                               file);
}

// The save refuses exactly what the reader refuses, at each of its two
// limits, and what it does write loads back through the reader's own read.
TEST(SavedFile, RefusesWhatTheReaderWouldRefuseAtEitherLimit) {
    const std::int64_t headerBytes = kHeaderBytes.size();
    const std::int64_t headerLines = 4;
    // One buffer serves every case: the kept lines are ranges of it.
    const std::int64_t maxBytes = TextDataFile::kMaxFileBytes;
    const QByteArray pool(maxBytes + 1, 'x');

    struct Case {
        const char* name;
        std::int64_t bytes;  // the file's size, when the line limit is not the one tested
        std::int64_t lines;  // the file's line count, when the byte limit is not the one tested
        QString refusal;
        bool loadBack;
    };
    const QString tooManyBytes = QStringLiteral("the saved file would be too large to load again (more than %1 bytes)")
                                     .arg(TextDataFile::kMaxFileBytes);
    const QString tooManyLines = QStringLiteral("the saved file would be too large to load again (more than %1 lines)")
                                     .arg(TextDataFile::kMaxLines);
    const std::int64_t maxLines = TextDataFile::kMaxLines;
    const Case cases[] = {
        {"bytes: one under the limit", maxBytes - 1, 0, QString(), false},
        {"bytes: at the limit", maxBytes, 0, QString(), true},
        {"bytes: one over the limit", maxBytes + 1, 0, tooManyBytes, false},
        {"lines: one under the limit", 0, maxLines - 1, QString(), false},
        {"lines: at the limit", 0, maxLines, QString(), true},
        {"lines: one over the limit", 0, maxLines + 1, tooManyLines, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        macroman::TextList kept;
        if (c.bytes > 0) {
            // One long line after the header: header, its bytes and its LF.
            kept.pushMacRoman(pool, std::string_view(pool.constData(), c.bytes - headerBytes - 1));
        } else {
            kept.reserve(static_cast<size_t>(c.lines - headerLines));
            for (std::int64_t i = headerLines; i < c.lines; ++i)
                kept.pushMacRoman(pool, std::string_view(pool.constData(), 1));
        }
        const savedfile::Built built = savedfile::Build(kHeader, kept);
        EXPECT_EQ(built.refusal, c.refusal);
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(built.bytes.isEmpty());
            continue;
        }
        const std::int64_t expectedLines = headerLines + static_cast<std::int64_t>(kept.size());
        if (c.bytes > 0)
            EXPECT_EQ(built.bytes.size(), c.bytes);
        else
            EXPECT_EQ(expectedLines, c.lines);
        if (!c.loadBack)
            continue;

        const ReadBack read = Read(built.bytes);
        EXPECT_EQ(read.header.new_Title, QStringLiteral("Now"));
        EXPECT_EQ(read.header.new_EER, QStringLiteral(".1875"));
        EXPECT_EQ(read.header.new_PoolArea, QStringLiteral("300.0"));
        // A saved header reads nine lines; a shorter file reads empty ones past its end.
        EXPECT_EQ(static_cast<std::int64_t>(read.lines.size()), std::max<std::int64_t>(expectedLines, 9));
    }
}

}  // namespace
