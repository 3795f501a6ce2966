#pragma once
// The rate table as text: what one table shows, cell by cell (cN_rM is value
// column N, row M: 1 total water loss, 2 estimated evaporation, 3 estimated
// leak). The header fields are written only by the main window.
#include <QString>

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
