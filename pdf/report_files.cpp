/*
 * Writes an export's two files: the graph picture, encoded as PNG in memory and then replaced
 * inside the private temporary folder through that folder's descriptor, and the report, handed
 * whole to an atomic write.
 */
#include "pdf/report_files.h"

#include <QBuffer>
#include <QDir>

#include "platform/atomic_write.h"
#include "platform/folders.h"

namespace pdfw {

bool WriteTempImage(const QImage& picture, QString& why) {
    const Folders::PrivateFolder folder = Folders::openPrivateTemporary(why);
    if (!folder.isOpen())
        return false;
    // The path only names the file in messages; the write itself goes through the folder's
    // descriptor.
    const QString path = QDir(folder.path()).filePath(QLatin1String(kTempImageName));
    QByteArray png;
    QBuffer buffer(&png);
    // Encoding finishes before any write, so a picture that cannot be encoded leaves an earlier
    // one untouched.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        why = QStringLiteral("cannot write %1: the graph picture cannot be encoded as PNG").arg(path);
        return false;
    }
    // Written relative to the checked folder; a link of that name is
    // replaced, never followed.
    QString reason;
    if (AtomicWrite::ReplaceAt(folder.fd(), QByteArray(kTempImageName), png, 0600, reason))
        return true;
    why = QStringLiteral("cannot write %1: %2").arg(path, reason);
    return false;
}

bool WriteReport(const QString& path, const QByteArray& bytes, QString& why) {
    return AtomicWrite::WriteFile(path, bytes, why);
}

}  // namespace pdfw
