#include "data/text_data_file.h"

#include "platform/diaglog.h"
#include "platform/file_io.h"
#include "support/ordinary_user.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

struct Loaded {
    HeaderData header;
    std::vector<QString> lines;
    std::vector<std::int64_t> marks;
    std::vector<std::int64_t> points;
    std::vector<QString> stamps;
    std::vector<double> values;
};

// Writes the bytes to a file and reads it the way the main window does.
Loaded load(const std::string& bytes, const HeaderData& initial = {}) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SAVE03.TXT"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    f.close();

    Loaded out;
    out.header = initial;
    TextDataFile reader(path);
    reader.Open();
    reader.ParseHeaderSection(out.header, out.lines);
    reader.ParseDataSection(out.marks, out.points, out.stamps, out.values, out.lines);
    return out;
}

// Byte strings with embedded NULs, their length taken from the literal.
template <size_t N>
std::string bin(const char (&s)[N]) { return std::string(s, N - 1); }
template <size_t N>
QString nul(const char (&s)[N]) { return QString::fromLatin1(s, static_cast<qsizetype>(N - 1)); }

// A marker the reader must leave alone in the fields its form does not fill.
HeaderData marked() {
    HeaderData h;
    h.new_EER = h.new_PoolArea = h.new_SubTitle = h.new_Title = QStringLiteral("keep");
    h.original_SavedTimeStamp = h.original_SaveSet = h.original_Title = QStringLiteral("keep");
    return h;
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    std::vector<const char*> expectFields;  // new_Title, new_SubTitle, new_EER, new_PoolArea
    std::vector<QString> expectOriginals;   // original_Title, original_SaveSet, original_SavedTimeStamp
    size_t headerLines;
    size_t samples;
};

TEST(TextDataFile, HeaderFormsAndFields) {
    const std::string unitHeader = bin("POOL\0 TEST\nSLOT 3\0\nSaved: 2023-06-01\0 10:00\nL4\nL5\n");
    const HeaderCase cases[] = {
        {"unit form, NULs removed", unitHeader + "1\t0:00\t100\t0\n",
         {"keep", "keep", "keep", "keep"},
         {"POOL TEST", "SLOT 3", "Saved: 2023-06-01 10:00"}, 5, 1},
        {"saved form, originals as read",
         "Title: My Pool\r\nSubTitle: Week 2\r\nEstimated Evaporation Rate: .1875\r\nPool Area: 300.0\r\n" +
             unitHeader + "1\t0:00\t100\t0\r\n2\t0:30\t98\t0\r\n",
         {"My Pool", "Week 2", ".1875", "300.0"},
         {nul("POOL\0 TEST"), nul("SLOT 3\0"), nul("Saved: 2023-06-01\0 10:00")}, 9, 2},
        {"four prefixes make the saved form, rate and area read after theirs",
         "Title: T\nSubTitle: \nEstimated Evaporation Rate: Pool Area: 5\nPool Area: \nO1\nO2\nO3\nO4\nO5\n",
         {"T", "", "Pool Area: 5", ""}, {"O1", "O2", "O3"}, 9, 0},
        {"a unit's title beginning with Title keeps every sample",
         "Title Pool 7\nSLOT\nSaved: x\n4\n5\n1\t0:00\t1\t0\n2\t0:30\t2\t0\n3\t1:00\t3\t0\n4\t1:30\t4\t0\n5\t2:00\t5\t0\n",
         {"keep", "keep", "keep", "keep"}, {"Title Pool 7", "SLOT", "Saved: x"}, 5, 5},
        {"a unit's header whose lines happen to carry prefixes, one out of order",
         "Title: Dev\nSubTitle: S\nPool Area: 1\nEstimated Evaporation Rate: 2\n5\n1\t0:00\t1\t0\n",
         {"keep", "keep", "keep", "keep"}, {"Title: Dev", "SubTitle: S", "Pool Area: 1"}, 5, 1},
        {"the word Title alone", "Title\nSubTitle: x\nEstimated Evaporation Rate: 1\nPool Area: 2\n5\n",
         {"keep", "keep", "keep", "keep"}, {"Title", "SubTitle: x", "Estimated Evaporation Rate: 1"}, 5, 0},
        {"lower-case prefix is the unit form", "title: mine\nS\nT\n4\n5\n1\t0:00\t1\t0\n",
         {"keep", "keep", "keep", "keep"}, {"title: mine", "S", "T"}, 5, 1},
        {"three lines only", "A\nB\nC\n", {"keep", "keep", "keep", "keep"}, {"A", "B", "C"}, 5, 0},
        {"empty file", "", {"keep", "keep", "keep", "keep"}, {"", "", ""}, 5, 0},
        {"two prefixed lines only", "Title: T\nSubTitle: S", {"keep", "keep", "keep", "keep"},
         {"Title: T", "SubTitle: S", ""}, 5, 0},
        {"saved header alone", "Title: T\nSubTitle: S\nEstimated Evaporation Rate: .1\nPool Area: 9",
         {"T", "S", ".1", "9"}, {"", "", ""}, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.bytes, marked());
        EXPECT_EQ(r.header.new_Title, c.expectFields.at(0));
        EXPECT_EQ(r.header.new_SubTitle, c.expectFields.at(1));
        EXPECT_EQ(r.header.new_EER, c.expectFields.at(2));
        EXPECT_EQ(r.header.new_PoolArea, c.expectFields.at(3));
        EXPECT_EQ(r.header.original_Title, c.expectOriginals.at(0));
        EXPECT_EQ(r.header.original_SaveSet, c.expectOriginals.at(1));
        EXPECT_EQ(r.header.original_SavedTimeStamp, c.expectOriginals.at(2));
        EXPECT_EQ(r.lines.size(), c.headerLines + c.samples);
        EXPECT_EQ(r.points.size(), c.samples);
        EXPECT_EQ(r.marks.size(), c.samples);
        EXPECT_EQ(r.stamps.size(), c.samples);
        EXPECT_EQ(r.values.size(), c.samples);
    }
}

// A saved file an editor has touched is still a saved file, whatever its line
// ends: its rate and area are read and its four lines never become samples
// (of level 0 at time 0, which would enter the fit). A unit's title that
// merely begins with "Title" keeps the unit's form, and a byte-order mark is
// part of neither form's first line.
TEST(TextDataFile, ASavedHeaderAnEditorTouchedIsStillRead) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<std::string> unitLines = {"Backyard Pool", "SAVE 03", "Saved: 2023-06-14 10:22", "Unit",
                                                "Pt\tTime\tLevel\tMark"};
    const std::vector<std::string> samples = {"1\t0:00\t1000\t7", "2\t30:00\t994\t7", "3\t60:00\t989\t8"};
    const struct {
        const char* name;
        std::string start;                      // bytes before line 1
        std::vector<std::string> top;           // the lines above the unit's five
        std::vector<const char*> expectFields;  // new_Title, new_SubTitle, new_EER, new_PoolArea
        const char* expectOriginalTitle;
    } cases[] = {
        {"as saved",
         "",
         {"Title: My Pool", "SubTitle: Week 2", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"My Pool", "Week 2", ".2500", "450.0"},
         "Backyard Pool"},
        {"empty subtitle trimmed",
         "",
         {"Title: My Pool", "SubTitle:", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"My Pool", "", ".2500", "450.0"},
         "Backyard Pool"},
        {"empty title and subtitle trimmed, blanks left",
         "",
         {"Title:", "SubTitle:   ", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"", "  ", ".2500", "450.0"},
         "Backyard Pool"},
        {"byte-order mark",
         bom,
         {"Title: My Pool", "SubTitle: Week 2", "Estimated Evaporation Rate: .2500", "Pool Area: 450.0"},
         {"My Pool", "Week 2", ".2500", "450.0"},
         "Backyard Pool"},
        {"capitals",
         "",
         {"TITLE: My Pool", "SUBTITLE: Week 2", "ESTIMATED EVAPORATION RATE: .2500", "POOL AREA: 450.0"},
         {"My Pool", "Week 2", ".2500", "450.0"},
         "Backyard Pool"},
        {"all at once",
         bom,
         {"title: My Pool", "Subtitle:", "estimated Evaporation rate: .2500", "pool area: 450.0"},
         {"My Pool", "", ".2500", "450.0"},
         "Backyard Pool"},
        {"a unit's title Titleist", "", {}, {"keep", "keep", "keep", "keep"}, "Titleist Country Club"},
        {"a unit's title Title Pool 7 behind a byte-order mark",
         bom,
         {},
         {"keep", "keep", "keep", "keep"},
         "Title Pool 7"},
    };
    for (const char* end : {"\n", "\r", "\r\n"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (end[0] == '\n' ? " LF" : end[1] ? " CRLF" : " CR"));
            std::vector<std::string> lines = c.top;
            lines.insert(lines.end(), unitLines.begin(), unitLines.end());
            if (c.top.empty())
                lines.front() = c.expectOriginalTitle;
            lines.insert(lines.end(), samples.begin(), samples.end());
            std::string bytes = c.start;
            for (const std::string& l : lines)
                bytes += l + end;

            const Loaded r = load(bytes, marked());
            EXPECT_EQ(r.header.new_Title, c.expectFields.at(0));
            EXPECT_EQ(r.header.new_SubTitle, c.expectFields.at(1));
            EXPECT_EQ(r.header.new_EER, c.expectFields.at(2));
            EXPECT_EQ(r.header.new_PoolArea, c.expectFields.at(3));
            EXPECT_EQ(r.header.original_Title, c.expectOriginalTitle);
            EXPECT_EQ(r.header.original_SaveSet, "SAVE 03");
            EXPECT_EQ(r.values, (std::vector<double>{1000, 994, 989}));
            EXPECT_EQ(r.stamps, (std::vector<QString>{"0:00", "30:00", "60:00"}));
            // Every line kept as read, the byte-order mark no part of any.
            ASSERT_EQ(r.lines.size(), lines.size());
            for (size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(r.lines.at(i), QString::fromStdString(lines.at(i)));
        }
    }
}

TEST(TextDataFile, LineListKeepsEveryLineAsDecodedNulsIncluded) {
    const std::string bytes("T\0I\nSLOT\n\x8A\0\n4\n5\n1\t0:00\t1\t0\0\n\n", 29);
    const Loaded r = load(bytes);
    const std::vector<QString> expected = {
        nul("T\0I"), "SLOT", QString::fromUtf16(u"\u00E4\0", 2), "4", "5", nul("1\t0:00\t1\t0\0"), ""};
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(r.header.original_SavedTimeStamp, QString::fromUtf16(u"\u00E4"));
}

TEST(TextDataFile, LineEndsCrLfCrLfAndNoFakeSampleAtTheEnd) {
    const struct { const char* name; std::string bytes; size_t samples; } cases[] = {
        {"LF", "a\nb\nc\nd\ne\n1\t0:00\t10\t0\n2\t0:30\t11\t0\n", 2},
        {"CRLF", "a\r\nb\r\nc\r\nd\r\ne\r\n1\t0:00\t10\t0\r\n2\t0:30\t11\t0\r\n", 2},
        {"CR", "a\rb\rc\rd\re\r1\t0:00\t10\t0\r2\t0:30\t11\t0\r", 2},
        {"no final line end", "a\nb\nc\nd\ne\n1\t0:00\t10\t0\n2\t0:30\t11\t0", 2},
        {"blank line at the end is a sample", "a\nb\nc\nd\ne\n1\t0:00\t10\t0\n2\t0:30\t11\t0\n\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded r = load(c.bytes);
        ASSERT_EQ(r.values.size(), c.samples);
        EXPECT_EQ(r.lines.size(), 5 + c.samples);
        EXPECT_EQ(r.header.original_SavedTimeStamp, "c");
        EXPECT_EQ(r.values.at(0), 10.0);
        EXPECT_EQ(r.values.at(1), 11.0);
        EXPECT_EQ(r.stamps.at(1), "0:30");
        EXPECT_EQ(r.lines.at(6), "2\t0:30\t11\t0");
    }
}

TEST(TextDataFile, DataFieldsParseAsLeadingNumbersOneSamplePerLine) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct { const char* line; std::int64_t point; const char* stamp; double value; std::int64_t mark; } cases[] = {
        {"1\t0:00\t1234\t0", 1, "0:00", 1234, 0},
        {"12.9\t12:30\t-3.5\t-3.7", 12, "12:30", -3.5, -3},
        {"99999999999999999999\t1:00\t.25\t-99999999999999999999", kMax, "1:00", 0.25, kMin},
        {"", 0, "", 0, 0},                               // blank line among the data
        {"7\t3:15", 7, "3:15", 0, 0},                    // two fields only
        {"8\t\t5", 8, "", 5, 0},                         // empty time stamp
        {"x\tabc\tnone\t?", 0, "abc", 0, 0},             // no numbers at all
        {"9\t4:00\t77abc\t2\textra\tmore", 9, "4:00", 77, 2},  // fields after the fourth ignored
        {"10\t\x8A:01\t5\t1", 10, "\u00E4:01", 5, 1},   // decoded time stamp cut at byte offsets
        {" 11 \t 5:00\t 6.5\t 3", 11, " 5:00", 6.5, 3}, // leading blanks before a number
        {"123456789012345\t0:01\t-123456789012345\t-0", 123456789012345, "0:01", -123456789012345.0, 0},
        {"1234567890123456\t0:02\t9007199254740993\t+5", 1234567890123456, "0:02", 9007199254740992.0, 5},
    };
    std::string bytes = "H1\nH2\nH3\nH4\nH5\n";
    for (const auto& c : cases)
        bytes += std::string(c.line) + "\n";
    const Loaded r = load(bytes);
    const size_t n = std::size(cases);
    ASSERT_EQ(r.points.size(), n);
    ASSERT_EQ(r.stamps.size(), n);
    ASSERT_EQ(r.values.size(), n);
    ASSERT_EQ(r.marks.size(), n);
    ASSERT_EQ(r.lines.size(), 5 + n);
    for (size_t i = 0; i < n; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.line);
        EXPECT_EQ(r.points.at(i), c.point);
        EXPECT_EQ(r.stamps.at(i), QString::fromUtf8(c.stamp));
        EXPECT_EQ(r.values.at(i), c.value);
        EXPECT_EQ(r.marks.at(i), c.mark);
    }
}

TEST(TextDataFile, ParseAppendsToWhatTheCallerAlreadyHolds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\n2\n3\n4\n5\n6\t0:10\t3\t4\n");
    f.close();

    std::vector<QString> lines = {"old"};
    std::vector<std::int64_t> marks = {-1}, points = {-1};
    std::vector<QString> stamps = {"old"};
    std::vector<double> values = {-1};
    HeaderData header;
    TextDataFile reader(path);
    reader.Open();
    reader.ParseHeaderSection(header, lines);
    reader.ParseDataSection(marks, points, stamps, values, lines);
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.front(), "old");
    EXPECT_EQ(marks, (std::vector<std::int64_t>{-1, 4}));  // mark numbers come first
    EXPECT_EQ(points, (std::vector<std::int64_t>{-1, 6}));
    EXPECT_EQ(values, (std::vector<double>{-1, 3}));
}

TEST(TextDataFile, UnreadableFileThrowsInsteadOfLoadingNothing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString directory = dir.path();
    for (const QString& path : {missing, directory}) {
        SCOPED_TRACE(path.toStdString());
        TextDataFile reader(path);
        EXPECT_THROW(reader.Open(), DataFileError);
    }
    // DataFileError is a std::runtime_error, so the last-resort handler reports it.
    TextDataFile reader(missing);
    EXPECT_THROW(reader.Open(), std::runtime_error);
}

// A refusal carries the file and its reason apart, the reason as the user
// reads it: a path that leads to nothing (the file gone, a dangling link, a
// file where a folder was) is a file gone since it was chosen; anything else
// is told in the system's own words. Run as an ordinary user: for root every
// permission check passes.
TEST(TextDataFile, RefusalCarriesTheFileAndItsReasonApart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const char* name) {
        QFile f(dir.filePath(QLatin1String(name)));
        return f.open(QIODevice::WriteOnly) && f.write("Pool\n") == 5;
    };
    ASSERT_TRUE(make("plain.txt"));
    ASSERT_TRUE(make("unreadable.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("closed")));
    ASSERT_TRUE(make("closed/inside.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.txt")), dir.filePath(QStringLiteral("link.txt"))));
    using P = QFileDevice::Permission;
    const QFileDevice::Permissions open =
        P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), open));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("unreadable.txt")), P::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("closed")), P::ReadOwner | P::ReadOther));
    // The folder can be emptied again, however the test ends.
    struct Reopened {
        QString closed;
        ~Reopened() {
            QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    } reopened{dir.filePath(QStringLiteral("closed"))};

    struct Case {
        const char* path;
        const char* step;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.txt", "open", "the file no longer exists"},
        {"link.txt", "open", "the file no longer exists"},
        {"plain.txt/data.txt", "open", "the file no longer exists"},
        {"folder", "open", "not a regular file"},
        {"closed/inside.txt", "open", "Permission denied"},
        {"unreadable.txt", "open", "Permission denied"},
    };
    testsupport::AsOrdinaryUser([&] {
        for (const Case& c : cases) {
            const QString path = dir.filePath(QLatin1String(c.path));
            SCOPED_TRACE(c.path);
            try {
                TextDataFile::ReadFile(path);
                ADD_FAILURE() << "read";
            } catch (const DataFileError& e) {
                EXPECT_EQ(e.file(), path);
                EXPECT_EQ(e.reason().toStdString(), c.reason);
                EXPECT_EQ(std::string(e.what()),
                          std::string("cannot ") + c.step + " data file \"" + path.toStdString() + "\": " + c.reason);
            }
        }
    });
}

// Files no unit writes, refused whole with a message that names the limit;
// a file just at either limit still reads. Lines are counted as the reader
// splits them, whatever mix of line ends the file holds.
TEST(TextDataFile, RefusesAFileBeyondEitherLimit) {
    const qsizetype maxBytes = TextDataFile::kMaxFileBytes;
    const qsizetype maxLines = TextDataFile::kMaxLines;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* refusal;  // nullptr: the file reads; else the limit named
    } cases[] = {
        {"one byte too many", QByteArray(maxBytes + 1, 'x'), "bytes"},
        {"as many bytes as allowed", QByteArray(maxBytes, 'x'), nullptr},
        {"one empty line too many", QByteArray(maxLines + 1, '\n'), "lines"},
        {"as many empty lines as allowed", QByteArray(maxLines, '\n'), nullptr},
        {"carriage returns behind one line feed", "\n" + QByteArray(maxLines, '\r'), "lines"},
        {"line ends of every kind", QByteArray(maxLines / 2, '\r') + "\n" + QByteArray(maxLines / 2, '\r'), nullptr},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        TextDataFile reader(path);
        try {
            reader.Open();
            EXPECT_EQ(c.refusal, nullptr) << "read a file beyond the limit";
        } catch (const DataFileError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            const std::int64_t limit = std::string(c.refusal) == "bytes" ? maxBytes : maxLines;
            const std::string told = "too large to be a data file of the unit (more than " + std::to_string(limit) +
                                     " " + c.refusal + ")";
            EXPECT_NE(std::string(e.what()).find(told), std::string::npos) << e.what();
        }
    }
}

// The first read of a file gives its first block; every later one fails, as
// on a failing disk.
int gReadsSeen = 0;
ssize_t ReadFailingAfterTheFirstBlock(int fd, void* to, size_t size) {
    if (gReadsSeen++ == 0)
        return FileIo::RealCalls().read(fd, to, std::min<size_t>(size, 4096));
    errno = EIO;
    return -1;
}

// A file the system will not let the user open, or whose read fails part
// way, is refused whole with the system's own words; nothing of it is handed
// on. Run as an ordinary user, whom a file's permissions do stop.
TEST(TextDataFile, AFileThatCannotBeReadWholeIsRefusedWithTheSystemsReason) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    QByteArray data = "Pool\nSAVE 01\nSaved: 2023-06-14 10:22\nUnit 0.001 in\nPt\tTime\tLevel\tMark\n";
    for (int i = 1; i <= 2000; ++i)
        data += QByteArray::number(i) + "\t0:00\t1000\t1\n";
    const struct Case {
        const char* name;
        mode_t mode;
        bool failingDisk;
        int error;  // 0: the file reads
    } cases[] = {
        {"readable.txt", 0644, false, 0},
        {"closed.txt", 0000, false, EACCES},
        {"failing-disk.txt", 0644, true, EIO},
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(data), data.size());
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(f.fileName()).constData(), c.mode), 0);
    }
    const testsupport::ChildOutcome child = testsupport::RunAsOrdinaryUser([&](std::string& message) {
        for (const Case& c : cases) {
            gReadsSeen = 0;
            if (c.failingDisk)
                FileIo::Calls().read = ReadFailingAfterTheFirstBlock;
            std::string outcome = "read";
            QByteArray bytes;
            try {
                bytes = TextDataFile::ReadFile(dir.filePath(QLatin1String(c.name)));
            } catch (const DataFileError& e) {
                outcome = e.what();
            }
            FileIo::Calls() = FileIo::RealCalls();
            const std::string reason = std::strerror(c.error);
            const bool asExpected = c.error ? outcome.find(reason) != std::string::npos && bytes.isEmpty()
                                            : outcome == "read" && bytes == data;
            if (!asExpected || (c.failingDisk && gReadsSeen < 2))
                message += std::string(c.name) + ": " + outcome + ", " + std::to_string(bytes.size()) + " bytes after " +
                           std::to_string(gReadsSeen) + " reads; ";
        }
        return message.empty();
    });
    EXPECT_TRUE(child.succeeded) << child.message;
}

TEST(TextDataFile, LogsConstructorUnloadAndDestructorInReloadOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    DiagLog::clear();
    std::shared_ptr<TextDataFile> current = std::make_shared<TextDataFile>(path);
    EXPECT_EQ(current->p_File, path);
    EXPECT_TRUE(current->p_byref_Values.empty());
    // A reload: unload the old reader, drop it, make the new one.
    current->Unload();
    current.reset();
    current = std::make_shared<TextDataFile>(path);
    current.reset();
    EXPECT_EQ(DiagLog::lines(), (QStringList{"TextDataFile constructor called", "unload",
                                             "TextDataFile destructor called",
                                             "TextDataFile constructor called",
                                             "TextDataFile destructor called"}));
}

}  // namespace
