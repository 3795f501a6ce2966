#include "platform/folders.h"

#include <QDir>

namespace {
QString& resourcesOverride() {
    static QString s;
    return s;
}
QString& temporaryOverride() {
    static QString s;
    return s;
}
}  // namespace

namespace Folders {

// The resources are compiled into the program under this prefix.
QString resources() {
    return resourcesOverride().isEmpty() ? QStringLiteral(":/resources") : resourcesOverride();
}

QString temporary() {
    return temporaryOverride().isEmpty() ? QDir::tempPath() : temporaryOverride();
}

void setResources(const QString& path) { resourcesOverride() = path; }
void setTemporary(const QString& path) { temporaryOverride() = path; }

}  // namespace Folders
