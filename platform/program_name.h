#pragma once
// The program's name as its user reads it: the About window, the desktop
// entry and the title of every message box.
#include <QLatin1StringView>

inline constexpr QLatin1StringView kProgramDisplayName("Basinscope Reporter");
