// The rate table's HTML: the exact text of both forms.
#include <gtest/gtest.h>

#include <QString>

#include "report/table_html.h"
#include "report/table_strings.h"

namespace {

// A 2-column record with a distinct text in every cell and header field. A misplaced cell, or a
// header that leaks into the HTML, shows up in the output.
TableStrings_2_Col Filled2() {
    TableStrings_2_Col t;
    // Every cell differs, so a cell in the wrong place shows.
    t.c1_r1 = "1.00"; t.c1_r2 = ".19"; t.c1_r3 = ".81";
    t.c2_r1 = "62.0"; t.c2_r2 = "11.8"; t.c2_r3 = "50.2";
    t.col_1_Label = "in/day"; t.col_2_Label = "gal/day";
    t.r_Squared_Label = ".987";
    t.header_Title = "TITLE"; t.header_SubTItle = "SUBTITLE"; t.header_Date = "DATE";
    return t;
}

// Cells are named by column letter and row number, so "b3" is column 2, row 3. This makes the
// mapping from columns to rows readable in the expected text.
TableStrings_4_Col Filled4() {
    TableStrings_4_Col t;
    t.c1_r1 = "a1"; t.c1_r2 = "a2"; t.c1_r3 = "a3";
    t.c2_r1 = "b1"; t.c2_r2 = "b2"; t.c2_r3 = "b3";
    t.c3_r1 = "c1"; t.c3_r2 = "c2"; t.c3_r3 = "c3";
    t.c4_r1 = "d1"; t.c4_r2 = "d2"; t.c4_r3 = "d3";
    t.col_1_Label = "in/hr"; t.col_2_Label = "in/day"; t.col_3_Label = "gal/hr"; t.col_4_Label = "gal/day";
    t.r_Squared_Label = ".987";
    t.header_Title = "TITLE"; t.header_SubTItle = "SUBTITLE"; t.header_Date = "DATE";
    return t;
}

// The 2-column form has a label column and two value columns (40/30/30 percent). It holds an "All
// Data" title row, the r2 row with no spaces around "=", and the unit labels. Then come the rows
// Total Water Loss (r1), Estimated Evaporation (r2) and Estimated Leak (r3), all on one line.
const char* const kExpected2 =
    "<table border=1 width=100%>"
    "<col style='width:40%'><col style='width:30%'><col style='width:30%'>"
    "  <tr>    <th colspan='3'><span style='font-size:13px; Font-weight:bold'>All Data</span></th>  </tr>"
    "  <tr>    <td></td>    <td style='text-align: center; font-size:13px; Font-weight:bold'; colspan='2'>"
    "Estimated Rates (r2=.987)</td>"
    "  </tr>"
    "  <tr>"
    "    <td></td>"
    "    <td style='text-align:center; font-size:13px; Font-weight:bold'>in/day</td>"
    "    <td style='text-align:center; font-size:13px; Font-weight:bold'>gal/day</td>"
    "  </tr>"
    "  <tr>"
    "    <td style='text-align: right; font-size:13px; Font-weight:bold'>Total Water Loss</td>"
    "    <td style='text-align: center; font-size:13px'>1.00</td>"
    "    <td style='text-align: center; font-size:13px'>62.0</td>"
    "  </tr>"
    "  <tr>"
    "    <td style='text-align: right; font-size:13px; Font-weight:bold'>Estimated Evaporation</td>"
    "    <td style='text-align: center; font-size:13px'>.19</td>"
    "    <td style='text-align: center; font-size:13px'>11.8</td>"
    "  </tr>"
    "  <tr>"
    "    <td style='text-align: right; font-size:13px; Font-weight:bold'>Estimated Leak</td>"
    "    <td style='text-align: center; font-size:13px'>.81</td>"
    "    <td style='text-align: center; font-size:13px'>50.2</td>"
    "  </tr>"
    "</table>";

// The 4-column form uses different markup from the 2-column one. It has thead and tbody, a rowspan
// cell, 28/18 percent widths and "r2 = " with spaces. The font size is set once on the table.
const char* const kExpected4 =
    "<table border=1 width=100% style='Font-size:13' >"
    "<col style='width:28%'><col style='width:18%'><col style='width:18%'><col style='width:18%'>"
    "<col style='width:18%'>"
    "  <thead>    <tr>      <th colspan='5'; style='text-align: center; Font-weight:bold' >All Data</th>    </tr>"
    "  </thead>  <tbody>    <tr>      <td rowspan='2'></td>"
    "      <td colspan='4'; style='text-align: center; Font-weight:bold' >Estimated Rates (r2 = .987)</td>"
    "    </tr>"
    "    <tr>"
    "      <td style='text-align: center; Font-weight:bold' >in/hr</td>"
    "      <td style='text-align: center; Font-weight:bold' >in/day</td>"
    "      <td style='text-align: center; Font-weight:bold' >gal/hr</td>"
    "      <td style='text-align: center; Font-weight:bold' >gal/day</td>"
    "    </tr>"
    "    <tr>"
    "      <td style='text-align: right; Font-weight:bold' >Total Water Loss</td>"
    "      <td style='text-align: center' >a1</td>"
    "      <td style='text-align: center' >b1</td>"
    "      <td style='text-align: center' >c1</td>"
    "      <td style='text-align: center' >d1</td>"
    "    </tr>"
    "    <tr>"
    "      <td style='text-align: right; Font-weight:bold' >Estimated Evaporation</td>"
    "      <td style='text-align: center' >a2</td>"
    "      <td style='text-align: center' >b2</td>"
    "      <td style='text-align: center' >c2</td>"
    "      <td style='text-align: center' >d2</td>"
    "    </tr>"
    "    <tr>"
    "      <td style='text-align: right; Font-weight:bold' >Estimated Leak</td>"
    "      <td style='text-align: center' >a3</td>"
    "      <td style='text-align: center' >b3</td>"
    "      <td style='text-align: center' >c3</td>"
    "      <td style='text-align: center' >d3</td>"
    "    </tr>"
    "  </tbody>"
    "</table>";

// The whole string is compared, so any change in spacing or attribute order fails.
TEST(RateTableHtml, TwoColumnTextIsExact) {
    EXPECT_EQ(report::RateTableHtml(Filled2()), QString::fromLatin1(kExpected2));
}

TEST(RateTableHtml, FourColumnTextIsExactWithCellsRowByRow) {
    EXPECT_EQ(report::RateTableHtml(Filled4()), QString::fromLatin1(kExpected4));
}

// Default-built records still give the full frame. The r2 label is empty, and there are 3 and 5
// column definitions.
TEST(RateTableHtml, EmptyRecordsGiveTheSkeletonWithoutHeadersOrLineBreaks) {
    const QString two = report::RateTableHtml(TableStrings_2_Col{});
    const QString four = report::RateTableHtml(TableStrings_4_Col{});
    EXPECT_TRUE(two.contains(QStringLiteral("Estimated Rates (r2=)</td>")));
    EXPECT_TRUE(four.contains(QStringLiteral("Estimated Rates (r2 = )</td>")));
    EXPECT_EQ(two.count(QStringLiteral("<col style=")), 3);
    EXPECT_EQ(four.count(QStringLiteral("<col style=")), 5);
    // Both forms must be a single line that starts and ends with the table tags.
    for (const QString& html : {two, four}) {
        EXPECT_FALSE(html.contains(u'\n'));
        EXPECT_FALSE(html.contains(u'\r'));
        EXPECT_TRUE(html.startsWith(QStringLiteral("<table ")));
        EXPECT_TRUE(html.endsWith(QStringLiteral("</table>")));
    }
    // The header fields never reach the table.
    EXPECT_FALSE(report::RateTableHtml(Filled2()).contains(QStringLiteral("TITLE")));
    EXPECT_FALSE(report::RateTableHtml(Filled4()).contains(QStringLiteral("DATE")));
}

}  // namespace
