// Placeholders until the export dispatch and the diagnostics are built.
#include "app/window1.h"

void Window1::button_ExportPDF_Action() {}
void Window1::button_Test_Action() {}
