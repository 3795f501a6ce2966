#include "data/saved_file.h"

#include <cstddef>

#include "data/saved_header.h"
#include "data/text_data_file.h"
#include "platform/macroman.h"

namespace savedfile {

namespace {

// Why the reader would refuse these bytes, by its own two limits and its own
// way of counting lines; empty when it would take them.
QString Refusal(const QByteArray& bytes) {
    if (bytes.size() > TextDataFile::kMaxFileBytes)
        return QStringLiteral("the saved file would be too large to load again (more than %1 bytes)")
            .arg(TextDataFile::kMaxFileBytes);
    if (macroman::LineReader(bytes).remainingLineCount() > static_cast<std::size_t>(TextDataFile::kMaxLines))
        return QStringLiteral("the saved file would be too large to load again (more than %1 lines)")
            .arg(TextDataFile::kMaxLines);
    return QString();
}

}  // namespace

Built Build(const HeaderValues& header, const macroman::TextList& kept, bool lastLineUnended) {
    // A file saved earlier gets its header replaced, never a second one.
    const std::size_t firstKept = savedheader::BeginsWithSavedHeader(kept) ? savedheader::kLineCount : 0;

    Built built;
    QByteArray& out = built.bytes;
    out.reserve(static_cast<qsizetype>(kept.size()) * 24 + 256);
    savedheader::Append(out, header.title, header.subTitle, header.rate, header.area);
    for (std::size_t i = firstKept; i < kept.size(); ++i) {
        kept.appendEncoded(i, out);
        // A line cut short stays cut short: given an end, the rest of a
        // reading could read as a whole one. Padding stays as it was.
        if (i + 1 < kept.size() || !lastLineUnended)
            out += '\n';
    }

    // A file the reader would refuse is as good as lost: a title as long as
    // the rest of the file, or a file already at the line limit, must not
    // grow past what a load takes.
    built.refusal = Refusal(out);
    if (!built.refusal.isEmpty())
        built.bytes = QByteArray();
    return built;
}

}  // namespace savedfile
