/*
 * Formats a file's birth time, or its last modification time when no valid birth time is reported,
 * as local date-time text.
 */
#include "platform/file_stamp.h"

#include <QDateTime>
#include <QFileInfo>

QString FileCreationDateTime(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    QDateTime stamp = info.birthTime();
    if (!stamp.isValid())
        stamp = info.lastModified();
    return stamp.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
