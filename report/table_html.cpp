/*
 * Builds the HTML of the rate tables, with one overload for two value columns and one for four.
 * Each table has a title row, a row with the r2 label, a row of column labels, then one row per
 * caption in kRowCaptions holding that row's cell from each column. Labels and cell strings are
 * pasted in as they stand.
 */
#include "report/table_html.h"

namespace report {

QString RateTableHtml(const TableStrings_2_Col& t) {
    const auto columns = CellColumns(t);
    QString h;
    // reserve only sets the capacity; the string grows past it as needed.
    h.reserve(2048);
    h += u"<table border=1 width=100%>";
    // The caption column takes 40% and each value column 30%.
    h += u"<col style='width:40%'>";
    h += u"<col style='width:30%'>";
    h += u"<col style='width:30%'>";
    h += u"  <tr>    <th colspan='3'><span style='font-size:13px; Font-weight:bold'>All Data</span></th>"
         u"  </tr>  <tr>    <td></td>    <td style='text-align: center; font-size:13px; "
         u"Font-weight:bold'; colspan='2'>Estimated Rates (r2=";
    h += t.r_Squared_Label;
    h += u")</td>";
    h += u"  </tr>";
    h += u"  <tr>";
    h += u"    <td></td>";
    for (const QString* label : ColumnLabels(t)) {
        h += u"    <td style='text-align:center; font-size:13px; Font-weight:bold'>";
        h += *label;
        h += u"</td>";
    }
    h += u"  </tr>";
    // Every column must hold an entry for each caption row, since the cells are read by at(row).
    for (size_t row = 0; row < kRowCaptions.size(); ++row) {
        h += u"  <tr>";
        h += u"    <td style='text-align: right; font-size:13px; Font-weight:bold'>";
        h += QLatin1String(kRowCaptions.at(row));
        h += u"</td>";
        for (const CellColumn& column : columns) {
            h += u"    <td style='text-align: center; font-size:13px'>";
            h += *column.at(row);
            h += u"</td>";
        }
        h += u"  </tr>";
    }
    h += u"</table>";
    return h;
}

QString RateTableHtml(const TableStrings_4_Col& t) {
    const auto columns = CellColumns(t);
    QString h;
    h.reserve(3072);
    h += u"<table border=1 width=100% style='Font-size:13' >";
    // One caption column of 28% and four value columns of 18% fill 100%.
    h += u"<col style='width:28%'>";
    for (int i = 0; i < 4; ++i)
        h += u"<col style='width:18%'>";
    // The empty corner cell spans two rows, covering the caption column of both the r2 row and the
    // label row, so the label row below starts directly with the labels.
    h += u"  <thead>    <tr>      <th colspan='5'; style='text-align: center; Font-weight:bold' >All Data</th>"
         u"    </tr>  </thead>  <tbody>    <tr>      <td rowspan='2'></td>      <td colspan='4'; "
         u"style='text-align: center; Font-weight:bold' >Estimated Rates (r2 = ";
    h += t.r_Squared_Label;
    h += u")</td>";
    h += u"    </tr>";
    h += u"    <tr>";
    for (const QString* label : ColumnLabels(t)) {
        h += u"      <td style='text-align: center; Font-weight:bold' >";
        h += *label;
        h += u"</td>";
    }
    h += u"    </tr>";
    for (size_t row = 0; row < kRowCaptions.size(); ++row) {
        h += u"    <tr>";
        h += u"      <td style='text-align: right; Font-weight:bold' >";
        h += QLatin1String(kRowCaptions.at(row));
        h += u"</td>";
        for (const CellColumn& column : columns) {
            h += u"      <td style='text-align: center' >";
            h += *column.at(row);
            h += u"</td>";
        }
        h += u"    </tr>";
    }
    h += u"  </tbody>";
    h += u"</table>";
    return h;
}

}  // namespace report
