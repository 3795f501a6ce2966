#pragma once
// The files an export writes: the graph picture kept in the temporary folder
// and the report itself.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace pdfw {

// The name of the graph picture that every export leaves behind.
inline constexpr const char* kTempImageName = "TempImage.png";

// The user's private folder inside the temporary folder. The system temporary
// folder is shared by every user, so the picture never goes there directly:
// another user could plant a link under the fixed name there and have the
// export overwrite its target.
QString PrivateTemporaryFolder();

// Creates the private folder when missing (mode 0700) and makes sure it is a
// real folder, not a symbolic link, owned by this user and closed to others.
// False with the reason otherwise.
bool EnsurePrivateTemporaryFolder(QString& why);

// Writes the picture as "TempImage.png" into the private folder, replacing the
// picture of an earlier export in one step. False with the reason otherwise.
bool WriteTempImage(const QImage& picture, QString& why);

// Writes the bytes to `path` so that the file is either the complete new
// content or, after any failure, left as it was. False with the reason.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& why);

}  // namespace pdfw
