#pragma once
#include <QString>

// The creation date-time of a file as "yyyy-MM-dd HH:mm:ss" in local time.
// Many Linux filesystems keep no creation time: then the last modification
// time stands in, so a loaded test always shows a real date. Empty when the
// file does not exist.
QString FileCreationDateTime(const QString& path);
