// Damaged and hostile data files, loaded through the real load path of the
// main window as a user would load them. Whatever a file holds, the program
// must not crash, must show what can be shown (the header in the panels, a
// graph, a rate table, a report), and must lose nothing already on disk: the
// file is untouched by the load, and saving it writes every one of its lines
// back, so that loading the saved file gives the same lines again.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/window1.h"
#include "data/text_data_file.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_5_reportrates.h"
#include "panels/proto_container_6_unitsystem.h"
#include "platform/alerts.h"
#include "platform/diaglog.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/macroman.h"
#include "support/data_file_lines.h"
#include "support/files.h"
#include "support/memory.h"

namespace {

// ------------------------------------------------------------- the files

using testsupport::Repeat;

const char kHeader[] = "Hostile Pool\nSAVE 13\nSaved: 2024-02-29 23:59:59\nUnit 0.001 in\nPt\tTime\tLevel\tMark\n";

// Bytes of every value, from a fixed linear congruential sequence.
QByteArray Garbage(int size, std::uint32_t seed) {
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out[i] = static_cast<char>(seed >> 24);
    }
    return out;
}

QByteArray WithNulBetweenBytes(const QByteArray& in) {
    QByteArray out;
    for (char c : in) {
        out += c;
        out += '\0';
    }
    return out;
}

QByteArray FiftyMegabyteLine() {
    QByteArray out(50 * 1024 * 1024, 'x');
    for (qsizetype i = 0; i < out.size(); i += 61)
        out[i] = static_cast<char>('A' + (i / 61) % 26);
    return out;
}

struct HostileCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

const HostileCase kCases[] = {
    {"Empty", [] { return QByteArray(); }},
    {"HeaderOnly", [] { return QByteArray(kHeader); }},
    {"TwoLinesNoLineEnd", [] { return QByteArray("Pool\r\nSAVE 01"); }},
    {"BinaryGarbage", [] { return Garbage(64 * 1024, 12345); }},
    {"GarbageAfterHeader", [] { return QByteArray(kHeader) + Garbage(16 * 1024, 777); }},
    {"FiftyMegabyteSingleLine", [] { return FiftyMegabyteLine(); }},
    {"NulBytesEverywhere",
     [] {
         return WithNulBetweenBytes(QByteArray(kHeader) + "1\t0:00\t0\t1\n2\t10:00\t50\t1\n") +
                QByteArray(100, '\0') + "\n" + QByteArray("3\t\0\t2\0\t\0", 9) + "\n";
     }},
    {"OnlyNulBytes", [] { return QByteArray(4096, '\0'); }},
    {"CarriageReturnsOnly",
     [] { return QByteArray(kHeader).replace('\n', '\r') + "1\t0:00\t0\t1\r2\t10:00\t50\t1\r3\t20:00\t101\t1"; }},
    {"MixedLineEnds",
     [] {
         return QByteArray("Pool\r\nSAVE 02\rSaved: x\n\rline4\r\r\nPt\n") +
                "1\t0:00\t0\t1\r\n2\t10:00\t50\t1\n\r3\t20:00\t101\t1\r\r\r\n\n4\t30:00\t149\t1\r";
     }},
    {"ExtremeNumbers",
     [] {
         return QByteArray(kHeader) +
                "1e308\t1e308:1e308\t1e308\t1e308\n"
                "99999999999999999999\t99999999999999999999:99\t99999999999999999999\t99999999999999999999\n"
                "-99999999999999999999\t-99999999999999999999:-1\t-99999999999999999999\t-9\n"
                "-0\t-0:-0\t-0\t-0\n"
                "nan\tnan:nan\tnan\tnan\n"
                "inf\tinf:inf\t-inf\tinfinity\n" +
                "1" + QByteArray(400, '9') + "\t1" + QByteArray(400, '0') + ":5\t" + "1" +
                QByteArray(400, '0') + "\t0x7f\n" + "0.\t.:.\t.5e-400\t+-1\n" +
                "4\t1e-320:4.9e-324\t2.2250738585072014e-308\t-.0\n";
     }},
    {"SameHugeReadingEverywhere",
     [] {
         return QByteArray(kHeader) + Repeat("7\t12:30\t99999999999999999999\t1\n", 20);
     }},
    {"OneSample", [] { return QByteArray(kHeader) + "1\t5:00\t12\t1\n"; }},
    {"AllAtTimeZero", [] { return QByteArray(kHeader) + Repeat("1\t0:00\t10\t1\n2\t0:00\t20\t1\n", 5); }},
    {"HundredsOfTabs",
     [] {
         const QByteArray tabs(700, '\t');
         return QByteArray(kHeader) + "1" + tabs + "0:00" + tabs + "5" + tabs + "1\n" + tabs + "\n" +
                "2\t10:00\t" + tabs + "\t60\n" + Repeat("3\t20:00\t110\t1\t", 300) + "\n";
     }},
    {"SavedHeaderWithWildValues",
     [] {
         return QByteArray("Title: \nSubTitle: \nEstimated Evaporation Rate: 1e308\n"
                           "Pool Area: -99999999999999999999\n") +
                kHeader + "1\t0:00\t0\t1\n2\t10:00\t50\t1\n";
     }},
    {"TitleWordAloneOnShortFile", [] { return QByteArray("Title\nSubTitle: x\n"); }},
};

// ------------------------------------------------------------ the checks

using testsupport::AfterLines;
using testsupport::ExpectedSavedBody;
using testsupport::KeptLines;
using testsupport::ReadAll;

std::string Show(const QByteArray& b) {
    const QByteArray head = b.left(120);
    return head.toPercentEncoding(" \t:.-+").toStdString() + (b.size() > 120 ? "..." : "") + " (" +
           std::to_string(b.size()) + " bytes)";
}

// The real main window with scripted dialogs and recorded messages, put back
// after each test whether it passed or not. The program's temporary files go
// to the test's own folder: a child process that loads and _exit()s removes
// nothing, and its folder goes with the test's.
class HostileSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        Folders::setTemporary(tmp.path());
        FileDialogs::setCurrent(&dialogs);
        Alerts::setCurrent(&alerts);
        w = Window1::Get();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override {
        delete Window1::instance();
        FileDialogs::setCurrent(nullptr);
        Alerts::setCurrent(nullptr);
        Folders::setTemporary(QString());
        DiagLog::clear();
    }

    void Load(const QString& path) {
        dialogs.answers.push_back(path);
        w->button_LoadDataFile_Action();
    }

    // Every table form and both unit systems, each with the graph drawn.
    void ShowEveryTableAndGraph() {
        for (int units : {1, 0}) {
            for (int period : {2, 1, 0}) {
                w->Container_6_UnitSystem()->RadioButton1(units)->click();
                w->Container_5_ReportRates()->RadioButton1(period)->click();
                const QString table = w->HTMLViewer1()->toPlainText();
                EXPECT_TRUE(table.contains(QLatin1String("Estimated Leak")))
                    << "units " << units << ", period " << period << ": " << table.toStdString();
                const QImage graph = w->Figure1()->RenderToImage();
                EXPECT_FALSE(graph.isNull());
            }
        }
    }

    // A load may tell what of the file it could not use or what may need a
    // look, in one box under any of its headlines, and nothing else.
    void ExpectAtMostTheLoadsNotice() {
        if (!alerts.shown.isEmpty()) {
            EXPECT_EQ(alerts.shown.size(), 1) << alerts.shown.join(QLatin1String("; ")).toStdString();
            EXPECT_TRUE(alerts.shown.at(0).startsWith(QLatin1String("The data file was loaded")))
                << alerts.shown.at(0).toStdString();
        }
        alerts.shown.clear();
    }

    QTemporaryDir tmp;
    ScriptedFileDialogs dialogs;
    RecordingAlerts alerts;
    Window1* w = nullptr;
};

class HostileLoad : public HostileSession, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileLoad, LoadsShowsAndLosesNothing) {
    const QByteArray original = GetParam().bytes();
    const QString path = tmp.filePath(QStringLiteral("unit.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(original), original.size());
    }
    const std::vector<QByteArray> kept = KeptLines(original);
    const size_t headerLines = testsupport::HeaderLineCount(kept);

    Load(path);
    ExpectAtMostTheLoadsNotice();
    ASSERT_TRUE(w->p_data_FileLoaded);
    EXPECT_TRUE(w->button_SaveDataFile()->isEnabled());
    EXPECT_TRUE(w->button_ExportPDF()->isEnabled());
    EXPECT_TRUE(ReadAll(path) == original) << "loading changed the file on disk";

    // Every line kept, and one sample per reading after the header.
    ASSERT_EQ(w->p_data_file_InputFile.size(), kept.size());
    const std::vector<testsupport::PlainReading> readings = testsupport::PlainReadings(original);
    ASSERT_EQ(w->p_data_Values.size(), readings.size());
    EXPECT_EQ(w->p_data_TimeStamps_Strings.size(), readings.size());
    EXPECT_EQ(w->p_data_PointNumbers_LUnits.size(), readings.size());
    EXPECT_EQ(w->p_data_MarkNumbers_LUnits.size(), readings.size());
    for (size_t i = 0; i < readings.size(); ++i)
        EXPECT_EQ(w->p_data_Values[i], readings[i].level) << "reading in line " << readings[i].line + 1;

    // The unit's title, without its NUL bytes, as far as the field holds it.
    if (headerLines == 5) {
        const QString shown = w->Container_1_Title()->GetTextFieldValue();
        QByteArray title = kept[0];
        title.replace('\0', QByteArray());
        EXPECT_FALSE(title.size() > 0 && shown.isEmpty());
        EXPECT_TRUE(macroman::Decode(std::string_view(title.constData(), title.size())).startsWith(shown.left(64)))
            << "title field shows " << shown.left(64).toStdString();
    }

    ShowEveryTableAndGraph();

    // A report can be made of whatever was loaded.
    const QString pdf = tmp.filePath(QStringLiteral("report.pdf"));
    dialogs.answers.push_back(pdf);
    w->button_ExportPDF_Action();
    EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(QLatin1String("; ")).toStdString();
    EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF-")) << "no report written";

    // Saving writes four header lines, then every kept line as it was read.
    const QString saved = tmp.filePath(QStringLiteral("saved.txt"));
    dialogs.answers.push_back(saved);
    w->button_SaveDataFile_Action();
    ASSERT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(QLatin1String("; ")).toStdString();
    const QByteArray savedBytes = ReadAll(saved);
    const QByteArray wantBody = ExpectedSavedBody(kept, testsupport::LastLineWrittenAsRead(original));
    const qsizetype body = AfterLines(savedBytes, 4);
    ASSERT_GE(body, 0) << "saved file: " << Show(savedBytes);
    EXPECT_TRUE(savedBytes.startsWith("Title: ")) << Show(savedBytes);
    EXPECT_TRUE(savedBytes.mid(body) == wantBody)
        << "saved lines: " << Show(savedBytes.mid(body)) << "\nexpected:    " << Show(wantBody);
    EXPECT_TRUE(ReadAll(path) == original) << "saving elsewhere changed the loaded file";

    // The saved file loads again with the same lines below its header.
    Load(saved);
    ExpectAtMostTheLoadsNotice();
    ASSERT_TRUE(w->p_data_FileLoaded);
    const std::vector<QByteArray> again = KeptLines(savedBytes);
    ASSERT_EQ(w->p_data_file_InputFile.size(), again.size());
    EXPECT_TRUE(ExpectedSavedBody(again, testsupport::LastLineWrittenAsRead(savedBytes)) == wantBody);
    EXPECT_EQ(w->p_data_Values.size(), testsupport::PlainReadings(savedBytes).size());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileLoad, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// What a number field shows when it holds something a unit never writes. A
// point or mark number is the leading decimal number, saturated where it
// does not fit, 0 where there is none. A level must be a plain number (its
// digits saturated where they do not fit); a line whose level is none is no
// reading and no sample. Each case is two data lines: one whose point and
// mark number hold the text, one whose level holds it.
struct NumberCase {
    const char* text;
    std::int64_t integer;          // point and mark number
    std::optional<double> reading;  // nothing: no reading
};

const NumberCase kNumbers[] = {
    {"1e308", 1, std::nullopt},
    {"99999999999999999999", INT64_MAX, 1e20},
    {"-99999999999999999999", INT64_MIN, -1e20},
    {"-0", 0, 0},
    {"nan", 0, std::nullopt},
    {"inf", 0, std::nullopt},
    {"-inf", 0, std::nullopt},
    {"12.9", 12, 12.9},
    {"-3.7", -3, -3.7},
    {".5", 0, 0.5},
    {"0x1F", 0, std::nullopt},
    {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
    {"9223372036854775808", INT64_MAX, 9223372036854775808.0},
};

using HostileNumbers = HostileSession;

TEST_F(HostileNumbers, FieldsReadAsTheirLeadingNumberSaturated) {
    QByteArray file(kHeader);
    for (const NumberCase& c : kNumbers)
        file += QByteArray(c.text) + "\t1:00\t1\t" + c.text + "\n2\t1:00\t" + c.text + "\t1\n";
    // Twice: a last level far off the level before it is taken for part of one.
    for (int i = 0; i < 2; ++i)
        file += "1" + QByteArray(400, '0') + "\t1:00\t1" + QByteArray(400, '0') + "\t-1" + QByteArray(400, '0') + "\n";
    const QString path = tmp.filePath(QStringLiteral("numbers.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    Load(path);
    size_t sample = 0;
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(c.text);
        ASSERT_LT(sample, w->p_data_Values.size());
        EXPECT_EQ(w->p_data_PointNumbers_LUnits[sample], c.integer);
        EXPECT_EQ(w->p_data_MarkNumbers_LUnits[sample], c.integer);
        ++sample;
        if (c.reading) {
            ASSERT_LT(sample, w->p_data_Values.size());
            EXPECT_EQ(w->p_data_Values[sample], *c.reading);
            ++sample;
        }
    }
    // A digit string too long for any number: the largest value of its sign.
    ASSERT_EQ(w->p_data_Values.size(), sample + 2);
    EXPECT_EQ(w->p_data_PointNumbers_LUnits[sample], INT64_MAX);
    EXPECT_EQ(w->p_data_Values[sample], std::numeric_limits<double>::max());
    EXPECT_EQ(w->p_data_MarkNumbers_LUnits[sample], INT64_MIN);
    // The levels that are no number are told, once.
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(alerts.shown.at(0).contains(QLatin1String("5 lines after the header are not readings")))
        << alerts.shown.at(0).toStdString();
}

// Paths that are no data file at all: the user is told, nothing is loaded,
// and the program goes on.
using HostilePath = HostileSession;

TEST_F(HostilePath, DirectoryOrVanishedFileIsRefusedWithAMessage) {
    for (const QString& path : {tmp.path(), tmp.filePath(QStringLiteral("gone.txt"))}) {
        alerts.shown.clear();
        Load(path);
        EXPECT_FALSE(w->p_data_FileLoaded) << path.toStdString();
        EXPECT_FALSE(w->button_SaveDataFile()->isEnabled()) << path.toStdString();
        EXPECT_EQ(alerts.shown.size(), 1) << path.toStdString();
    }
}

// Things the open dialog lists that are no regular file: a named pipe blocks
// a reader until someone writes to it, and a device such as /dev/zero never
// ends. Either must be refused with a message, or the program hangs or runs
// out of memory. Should the load ever wait on the pipe again, a helper opens
// it for writing after a few seconds so the test ends and reports it.
TEST_F(HostilePath, PipeOrDeviceIsRefusedWithoutWaiting) {
    const QString fifo = tmp.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> loadReturned{false};
    std::thread unblock([&] {
        for (int i = 0; i < 50 && !loadReturned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!loadReturned) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        alerts.shown.clear();
        const auto started = std::chrono::steady_clock::now();
        Load(path);
        if (path == fifo)
            loadReturned = true;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
            << path.toStdString() << ": the load waited on it";
        EXPECT_FALSE(w->p_data_FileLoaded) << path.toStdString();
        EXPECT_EQ(alerts.shown.size(), 1) << path.toStdString();
    }
    unblock.join();
}

// Files of every shape against the load's memory bound: each is loaded (and
// its graph drawn) in a child process whose address space may grow by at most
// 1 GiB, so a load that would take more fails here instead of swapping. Each
// file either loads or is refused as too large; nothing runs out of memory.
struct BoundCase {
    const char* name;
    std::function<void(const QString& path)> make;  // nothing made: `path` is used as given
    const char* path;                                // nullptr: a file in the test's folder
    bool loads;
};

// A file of `lines` sample lines of `width` bytes each, line end included.
void WriteLines(const QString& path, qint64 lines, int width) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray line = QByteArray("1\t10:00\t50\t1").leftJustified(width - 1, ' ', true) + '\n';
    const QByteArray piece = Repeat(line, 4096);
    qint64 left = lines;
    for (; left >= 4096; left -= 4096)
        ASSERT_EQ(f.write(piece), piece.size());
    ASSERT_EQ(f.write(Repeat(line, static_cast<int>(left))), line.size() * left);
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const BoundCase kBoundCases[] = {
    {"MillionSamples", [](const QString& p) { WriteLines(p, 1000000, 25); }, nullptr, true},
    {"EmptyLinesUpToTheLimit", [](const QString& p) { WriteBytes(p, QByteArray(TextDataFile::kMaxLines, '\n')); },
     nullptr, true},
    {"BothLimitsAtOnce",
     [](const QString& p) {
         WriteLines(p, TextDataFile::kMaxLines, static_cast<int>(TextDataFile::kMaxFileBytes / TextDataFile::kMaxLines));
     },
     nullptr, true},
    {"OneLineUpToTheLimit", [](const QString& p) { WriteBytes(p, QByteArray(TextDataFile::kMaxFileBytes, 'x')); },
     nullptr, true},
    {"TwentyMegabytesOfLineEnds", [](const QString& p) { WriteBytes(p, QByteArray(20 << 20, '\n')); }, nullptr,
     false},
    {"GigabyteOfNulsWithoutLineEnd",
     [](const QString& p) {
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_TRUE(f.resize(qint64(1) << 30));  // sparse: reads as NUL bytes
     },
     nullptr, false},
    {"EndlessFileOfSizeZero", nullptr, "/proc/self/pagemap", false},
};

class HostileBound : public HostileSession, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(HostileBound, LoadsOrIsRefusedWithinAGigabyte) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space up front";
#endif
    const BoundCase& c = GetParam();
    const QString path = c.path ? QString::fromLatin1(c.path) : tmp.filePath(QStringLiteral("bound.txt"));
    if (c.make) {
        c.make(path);
        ASSERT_FALSE(HasFatalFailure());
    }
    w->show();
    QCoreApplication::processEvents();
    const std::int64_t own = testsupport::AddressSpaceBytes();
    ASSERT_GT(own, 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto bound = static_cast<rlim_t>(own + (std::int64_t(1) << 30));
        const rlimit limit{bound, bound};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
        Load(path);
        // A file without readings loads with the load's notice that says so.
        const bool noticed = alerts.shown.size() == 1 &&
                             alerts.shown.at(0).startsWith(QLatin1String("The data file was loaded, but not all"));
        const bool loaded = w->p_data_FileLoaded && (alerts.shown.isEmpty() || noticed);
        const bool refused = !w->p_data_FileLoaded && alerts.shown.size() == 1 &&
                             alerts.shown.at(0).contains(QLatin1String("too large to be a data file of the unit"));
        if (loaded && w->Figure1()->RenderToImage().isNull())
            _exit(4);
        _exit(loaded == c.loads && (loaded || refused) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the load died (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << (c.loads ? "did not load" : "was not refused as too large")
                                      << " within the bound (1: wrong outcome, 3: no limit, 4: no graph)";
}

INSTANTIATE_TEST_SUITE_P(Files, HostileBound, ::testing::ValuesIn(kBoundCases),
                         [](const ::testing::TestParamInfo<BoundCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
