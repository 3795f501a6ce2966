#pragma once
// Where the program finds its resources and writes temporary files; tests can
// point both elsewhere.
#include <QString>

namespace Folders {

// The program's resources folder (the manual, the licence, the logos).
QString resources();
// The system temporary folder.
QString temporary();
// Overrides for tests; an empty text restores the default.
void setResources(const QString& path);
void setTemporary(const QString& path);

}  // namespace Folders
