#pragma once
// The header record of one data file: what the reader takes from its first
// lines. A plain record; the reader writes only the fields its header form
// fills, the others keep what the caller put there.
#include <QString>

struct HeaderData {
    QString new_EER;                  // evaporation-rate text of a saved file (inches per day)
    QString new_PoolArea;             // pool-area text of a saved file (square feet)
    QString new_SubTitle;             // subtitle of a saved file
    QString new_Title;                // title of a saved file
    QString original_SavedTimeStamp;  // the unit's time-stamp line, whole
    QString original_SaveSet;         // the unit's save-slot line
    QString original_Title;           // the unit's title line
};
