#pragma once
// The files an export writes: the graph picture kept in the user's private
// temporary folder and the report itself.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace pdfw {

// The name of the graph picture that every export leaves behind.
inline constexpr const char* kTempImageName = "TempImage.png";

// Writes the picture as "TempImage.png" into the private temporary folder,
// replacing the picture of an earlier export in one step. False with the
// reason otherwise.
bool WriteTempImage(const QImage& picture, QString& why);

// Writes the report to `path`: the complete new content or, after any
// failure, the file as it was. False with the reason, in the system's words
// where it gave them; the caller names the file.
bool WriteReport(const QString& path, const QByteArray& bytes, QString& why);

}  // namespace pdfw
