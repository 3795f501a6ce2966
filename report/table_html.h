#pragma once
// The rate table as one HTML table element (no page around it), as the main
// window's HTML viewer shows it. The record's texts go in as they are: they are
// the program's own formatted numbers, unit captions and R² text. Text that
// comes from outside (a title, a file name) must never be added here without
// QString::toHtmlEscaped().
#include <QString>

#include "report/table_strings.h"

namespace report {

// Days or hours: a label column and two value columns.
QString RateTableHtml(const TableStrings_2_Col& table);
// Both periods: a label column and four value columns.
QString RateTableHtml(const TableStrings_4_Col& table);

// Removes the viewer's base files that runs which have ended left in the
// private folder; a running copy's file stays (see RunFiles::RunFile).
void ClearLeftTableFiles();

}  // namespace report
