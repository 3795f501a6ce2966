// The layer over the PDF library: text encoding and recovery from the
// library's errors.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "pdf_tools.h"
#include "pdf/pdf_writer.h"
#include "pdf/report_files.h"
#include "pdf/win_ansi.h"
#include "platform/diaglog.h"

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
    // Longer than a PDF string may be: the library raises an error.
    page.TextRect(QString(70000, QLatin1Char('x')), 10, 700, 602, 650, pdfw::Align::Center);
    page.TextRect(QStringLiteral("After the failure"), 10, 600, 602, 550, pdfw::Align::Center);
    page.EndText();
    EXPECT_GE(doc.errorCount(), 2);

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

TEST(PdfWriter, EmptyJpegGivesNoImageAndNoLibraryError) {
    pdfw::Document doc;
    EXPECT_TRUE(doc.LoadJpegImage(QByteArray()).isNull());
    EXPECT_EQ(doc.errorCount(), 0);
}

}  // namespace
