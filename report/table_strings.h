#pragma once
// The rate table as text: what one table shows, cell by cell (cN_rM is value
// column N, row M: 1 total water loss, 2 estimated evaporation, 3 estimated
// leak). The header fields are written only by the main window.
#include <QString>

#include <array>

struct TableStrings_2_Col {
    QString c1_r1, c1_r2, c1_r3;
    QString c2_r1, c2_r2, c2_r3;
    QString col_1_Label, col_2_Label;
    QString header_Date;
    QString header_SubTItle;
    QString header_Title;
    QString r_Squared_Label;
};

struct TableStrings_4_Col {
    QString c1_r1, c1_r2, c1_r3;
    QString c2_r1, c2_r2, c2_r3;
    QString c3_r1, c3_r2, c3_r3;
    QString c4_r1, c4_r2, c4_r3;
    QString col_1_Label, col_2_Label, col_3_Label, col_4_Label;
    QString header_Date;
    QString header_SubTItle;
    QString header_Title;
    QString r_Squared_Label;
};

// What the rate table's builders (the HTML view and the PDF report) read from
// a record, in one place.
namespace report {

// Row captions, top to bottom; row j holds the cells cN_r(j + 1).
inline constexpr std::array<const char*, 3> kRowCaptions{"Total Water Loss", "Estimated Evaporation",
                                                         "Estimated Leak"};

// The unit captions of the value columns, left to right.
inline std::array<const QString*, 2> ColumnLabels(const TableStrings_2_Col& r) {
    return {&r.col_1_Label, &r.col_2_Label};
}
inline std::array<const QString*, 4> ColumnLabels(const TableStrings_4_Col& r) {
    return {&r.col_1_Label, &r.col_2_Label, &r.col_3_Label, &r.col_4_Label};
}

// The cells as a grid: [value column k][row j] is the record's c(k + 1)_r(j + 1).
using CellColumn = std::array<const QString*, 3>;
inline std::array<CellColumn, 2> CellColumns(const TableStrings_2_Col& r) {
    return {{{&r.c1_r1, &r.c1_r2, &r.c1_r3}, {&r.c2_r1, &r.c2_r2, &r.c2_r3}}};
}
inline std::array<CellColumn, 4> CellColumns(const TableStrings_4_Col& r) {
    return {{{&r.c1_r1, &r.c1_r2, &r.c1_r3},
             {&r.c2_r1, &r.c2_r2, &r.c2_r3},
             {&r.c3_r1, &r.c3_r2, &r.c3_r3},
             {&r.c4_r1, &r.c4_r2, &r.c4_r3}}};
}

}  // namespace report
