#pragma once
// Reading back what the program wrote.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// A file's bytes, or a marker that no file the tests compare with holds.
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

}  // namespace testsupport
