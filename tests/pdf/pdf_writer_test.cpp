// The layer over the PDF library: text encoding and recovery from the
// library's errors.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "pdf_tools.h"
#include "pdf/pdf_writer.h"
#include "pdf/report_files.h"
#include "pdf/win_ansi.h"
#include "platform/diaglog.h"
#include "support/fitted_line.h"

namespace {

using pdftest::Tool;

TEST(WinAnsi, ConvertsEveryCharacterToOneByte) {
    struct Case {
        QString text;
        QByteArray expected;
    };
    const Case cases[] = {
        {QStringLiteral("Pool 7 (back)"), "Pool 7 (back)"},
        {QStringLiteral("Caf\u00E9 \u00A0\u00FF"), "Caf\xE9 \xA0\xFF"},
        {QStringLiteral("\u20AC \u201Cq\u201D \u2013\u2014 \u2026 \u0160\u017E\u0178"),
         "\x80 \x93q\x94 \x96\x97 \x85 \x8A\x9E\x9F"},
        // Outside Windows-1252: one "?" per character, also beyond the BMP.
        {QStringLiteral("\u0100\u4E2D") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("!"), "??" "?!"},
        // C1 controls have no glyph in the encoding.
        {QStringLiteral("a\u0081b"), "a?b"},
        // NUL characters are dropped, not cut at.
        {QString::fromUtf16(u"Ti\u0000tle", 6), "Title"},
        // A decomposed accent is composed first.
        {QStringLiteral("e\u0301"), "\xE9"},
        {QString(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pdfw::ToWinAnsi(c.text), c.expected) << c.text.toStdString();
}

// After a failure the library refuses everything until its error state is
// cleared; the layer clears it, so the rest of the page still comes out.
TEST(PdfWriter, GoesOnAfterALibraryError) {
    DiagLog::clear();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    pdfw::Document doc;
    pdfw::Page page = doc.AddPage();
    page.SetLetterPortrait();

    EXPECT_TRUE(doc.GetFont("NoSuchFont").isNull());
    EXPECT_TRUE(doc.LoadJpegImage(QByteArray("not a jpeg at all")).isNull());
    const pdfw::Font font = doc.GetFont("Helvetica");
    ASSERT_FALSE(font.isNull());
    EXPECT_EQ(page.Width(), 612.0f);

    page.BeginText();
    page.SetFont(font, 8);
    // A size the library refuses: it raises an error, and the size set before stays.
    page.SetFont(font, 100000);
    page.TextRect(QStringLiteral("After the failure"), 10, 600, 602, 550, pdfw::Align::Center);
    page.EndText();
    EXPECT_EQ(doc.errorCount(), 3);

    QString why;
    const auto bytes = doc.SaveToMemory(why);
    ASSERT_TRUE(bytes.has_value()) << why.toStdString();
    const QString path = tmp.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(pdfw::WriteReport(path, *bytes, why)) << why.toStdString();
    EXPECT_EQ(Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}).exitCode, 0);
    EXPECT_TRUE(pdftest::TextItems(path).contains(QStringLiteral("After the failure")));
    EXPECT_TRUE(DiagLog::lines().filter(QStringLiteral("PDF writer: GetFont failed")).size() == 1)
        << DiagLog::lines().join('\n').toStdString();
}

// A page of one line per text, read back in order. The lines are set from
// the top down, 12 points apart, across the page less 10 points each side
// (592 points, as the report's header).
QStringList SetLines(const std::vector<QString>& texts, float size, bool fitted, QString& why, int& errors) {
    pdfw::Document doc;
    pdfw::Page page = doc.AddPage();
    page.SetLetterPortrait();
    page.BeginText();
    page.SetFont(doc.GetFont("Helvetica"), size);
    float top = 780;
    for (const QString& text : texts) {
        // A rectangle with its bottom above its top holds exactly one line.
        if (fitted)
            page.TextLine(text, 10, top, 602, top + 25, pdfw::Align::Center);
        else
            page.TextRect(text, 10, top, 602, top + 25, pdfw::Align::Center);
        top -= 12;
    }
    page.EndText();
    errors = doc.errorCount();
    const auto bytes = doc.SaveToMemory(why);
    if (!bytes)
        return {};
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("lines.pdf"));
    if (!pdfw::WriteReport(path, *bytes, why))
        return {};
    return pdftest::TextItems(path);
}

// The width of Windows-1252 text in Helvetica, as the library measures it.
class Helvetica {
public:
    explicit Helvetica(float size) : mDoc(HPDF_New(nullptr, nullptr)) {
        mPage = HPDF_AddPage(mDoc);
        HPDF_Page_SetFontAndSize(mPage, HPDF_GetFont(mDoc, "Helvetica", "WinAnsiEncoding"), size);
    }
    ~Helvetica() { HPDF_Free(mDoc); }
    Helvetica(const Helvetica&) = delete;
    Helvetica& operator=(const Helvetica&) = delete;
    double Width(const QString& text) { return HPDF_Page_TextWidth(mPage, pdfw::ToWinAnsi(text).constData()); }

private:
    HPDF_Doc mDoc;
    HPDF_Page mPage = nullptr;
};

// A line too wide for the page, whatever the distance from the last word
// that fits to the edge: a padding word grows one narrow glyph (2 points) at
// a time across more than the widest word, so the last fitting word ends at
// every distance from the edge. Each line ends with a whole word of its text
// and "…", and the next word would not have fitted.
TEST(PdfWriter, OverlongLineEndsWithAWholeWordAtEverySlack) {
    const QString words = QStringLiteral(
        "Backyard pool leak test east skimmer main drain returns light niche autofill valve closed pump off "
        "cover on overnight readings every ten seconds evaporation estimated from the nearby weather station "
        "Wednesday afternoon");
    std::vector<QString> titles;
    for (int k = 1; k <= 40; ++k)
        titles.push_back(QString(k, QLatin1Char('i')) + QLatin1Char(' ') + words);
    QString why;
    int errors = -1;
    const QStringList lines = SetLines(titles, 9, true, why, errors);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(titles.size()))
        << why.toStdString() << lines.join('\n').toStdString();
    EXPECT_EQ(errors, 0);
    Helvetica font(9);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const QString& title = titles.at(i);
        const QString& line = lines.at(static_cast<qsizetype>(i));
        // The library's own measure may round a little otherwise.
        EXPECT_TRUE(testsupport::EndsWithTheLastWholeWordThatFits(
            title, line, [&](const QString& s) { return font.Width(s); }, 592.0, 0.01));
    }
}

// Texts longer than the library takes (65,535 bytes; the title fields hold a
// million characters): a line shows its beginning, as a shorter text would,
// and the library reports nothing. A text that fits shows whole.
TEST(PdfWriter, TextsOfAnyLengthShowTheirBeginning) {
    const auto words = [](qsizetype n) {
        QString text;
        while (text.size() < n)
            text += QStringLiteral("Backyard ");
        return text.left(n);
    };
    struct Case {
        const char* label;
        QString text;
        bool fitted;    // set as a title line, or as a plain text rectangle
        QString start;  // what the line shows first
        bool ellipsis;  // the line ends with "…"
    };
    const std::vector<Case> cases = {
        {"words at the limit", words(65535), true, "Backyard Backyard", true},
        {"words just over it", words(65536), true, "Backyard Backyard", true},
        {"a million characters of words", words(1'000'000), true, "Backyard Backyard", true},
        {"one word of a million characters", QString(1'000'000, QLatin1Char('W')), true, "WWWW", true},
        {"a short line", QStringLiteral("Backyard Pool"), true, "Backyard Pool", false},
        {"a rectangle's text of a million characters", words(1'000'000), false, "Backyard Backyard", false},
    };
    for (const bool fitted : {true, false}) {
        std::vector<QString> these;
        std::vector<const Case*> expected;
        for (const Case& c : cases) {
            if (c.fitted == fitted) {
                these.push_back(c.text);
                expected.push_back(&c);
            }
        }
        QString why;
        int errors = -1;
        const QStringList lines = SetLines(these, 9, fitted, why, errors);
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(these.size())) << why.toStdString();
        EXPECT_EQ(errors, 0);
        for (std::size_t i = 0; i < these.size(); ++i) {
            const Case& c = *expected.at(i);
            const QString& line = lines.at(static_cast<qsizetype>(i));
            SCOPED_TRACE(c.label);
            EXPECT_TRUE(line.startsWith(c.start)) << line.toStdString();
            EXPECT_EQ(line.endsWith(QChar(0x2026)), c.ellipsis) << line.toStdString();
            if (!c.ellipsis) {
                EXPECT_TRUE(c.text.startsWith(line)) << line.toStdString();
            }
        }
    }
}

TEST(PdfWriter, EmptyJpegGivesNoImageAndNoLibraryError) {
    pdfw::Document doc;
    EXPECT_TRUE(doc.LoadJpegImage(QByteArray()).isNull());
    EXPECT_EQ(doc.errorCount(), 0);
}

}  // namespace
