// Placeholders until the load and save of the data file are built.
#include "app/window1.h"

void Window1::button_LoadDataFile_Action() {}
bool Window1::m_datafile_LoadFromFile() { return false; }
void Window1::m_datafile_ResetAll() {}
void Window1::button_SaveDataFile_Action() {}
