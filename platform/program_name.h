#pragma once
// The program's name as its user reads it: the application's display name
// (which the window manager shows), the title of every message box and the
// first line of the About window. The desktop entry
// (resources/basinscope-reporter.desktop) is a file of its own and spells
// the name there.
#include <QLatin1StringView>

inline constexpr QLatin1StringView kProgramDisplayName("Basinscope Reporter");
