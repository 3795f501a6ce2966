// Placeholders until the PDF report builders are built.
#include "app/window1.h"

void Window1::m_table_Create_2_column_PDF() {}
void Window1::m_table_Create_4_column_PDF() {}
