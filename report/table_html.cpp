#include "report/table_html.h"

#include <array>

namespace report {

namespace {

// Row captions, top to bottom; the cells of row M are the record's cN_rM.
constexpr std::array<const char*, 3> kRowCaptions{"Total Water Loss", "Estimated Evaporation",
                                                  "Estimated Leak"};

}  // namespace

QString RateTableHtml(const TableStrings_2_Col& t) {
    const std::array<std::array<const QString*, 2>, 3> cells{{
        {&t.c1_r1, &t.c2_r1},
        {&t.c1_r2, &t.c2_r2},
        {&t.c1_r3, &t.c2_r3},
    }};
    QString h;
    h.reserve(2048);
    h += u"<table border=1 width=100%>";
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
    for (const QString* label : {&t.col_1_Label, &t.col_2_Label}) {
        h += u"    <td style='text-align:center; font-size:13px; Font-weight:bold'>";
        h += *label;
        h += u"</td>";
    }
    h += u"  </tr>";
    for (size_t row = 0; row < cells.size(); ++row) {
        h += u"  <tr>";
        h += u"    <td style='text-align: right; font-size:13px; Font-weight:bold'>";
        h += QLatin1String(kRowCaptions.at(row));
        h += u"</td>";
        for (const QString* cell : cells.at(row)) {
            h += u"    <td style='text-align: center; font-size:13px'>";
            h += *cell;
            h += u"</td>";
        }
        h += u"  </tr>";
    }
    h += u"</table>";
    return h;
}

QString RateTableHtml(const TableStrings_4_Col& t) {
    const std::array<std::array<const QString*, 4>, 3> cells{{
        {&t.c1_r1, &t.c2_r1, &t.c3_r1, &t.c4_r1},
        {&t.c1_r2, &t.c2_r2, &t.c3_r2, &t.c4_r2},
        {&t.c1_r3, &t.c2_r3, &t.c3_r3, &t.c4_r3},
    }};
    QString h;
    h.reserve(3072);
    h += u"<table border=1 width=100% style='Font-size:13' >";
    h += u"<col style='width:28%'>";
    for (int i = 0; i < 4; ++i)
        h += u"<col style='width:18%'>";
    h += u"  <thead>    <tr>      <th colspan='5'; style='text-align: center; Font-weight:bold' >All Data</th>"
         u"    </tr>  </thead>  <tbody>    <tr>      <td rowspan='2'></td>      <td colspan='4'; "
         u"style='text-align: center; Font-weight:bold' >Estimated Rates (r2 = ";
    h += t.r_Squared_Label;
    h += u")</td>";
    h += u"    </tr>";
    h += u"    <tr>";
    for (const QString* label : {&t.col_1_Label, &t.col_2_Label, &t.col_3_Label, &t.col_4_Label}) {
        h += u"      <td style='text-align: center; Font-weight:bold' >";
        h += *label;
        h += u"</td>";
    }
    h += u"    </tr>";
    for (size_t row = 0; row < cells.size(); ++row) {
        h += u"    <tr>";
        h += u"      <td style='text-align: right; Font-weight:bold' >";
        h += QLatin1String(kRowCaptions.at(row));
        h += u"</td>";
        for (const QString* cell : cells.at(row)) {
            h += u"      <td style='text-align: center' >";
            h += *cell;
            h += u"</td>";
        }
        h += u"    </tr>";
    }
    h += u"  </tbody>";
    h += u"</table>";
    return h;
}

}  // namespace report
