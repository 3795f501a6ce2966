#include "data/saved_header.h"

#include "platform/macroman.h"

namespace savedheader {

namespace {

template <class Lines>
bool Begins(const Lines& lines) {
    if (lines.size() < kLineCount)
        return false;
    for (std::size_t i = 0; i < kLineCount; ++i) {
        if (!lines.at(i).startsWith(kPrefixes[i]))
            return false;
    }
    return true;
}

// A title or subtitle as the file gets it: one line (a pasted line break must
// not shift the header), no other control character but tab (a pasted NUL or
// escape is not text), and composed, so that a letter typed with a combining
// accent is written as the accented letter Mac Roman has.
QString HeaderText(const QString& typed) {
    QString text = typed.normalized(QString::NormalizationForm_C);
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    return text;
}

void AppendLine(QByteArray& out, QLatin1StringView prefix, const QString& value) {
    out.append(prefix.data(), prefix.size());  // ASCII: its own Mac Roman
    out += macroman::Encode(value);
    out += '\n';
}

}  // namespace

bool BeginsWithSavedHeader(const std::vector<QString>& lines) { return Begins(lines); }
bool BeginsWithSavedHeader(const macroman::TextList& lines) { return Begins(lines); }

QString Value(const QString& line, std::size_t index) {
    const QLatin1StringView prefix = kPrefixes.at(index);
    if (!line.startsWith(prefix))
        return QString();
    return line.sliced(prefix.size());
}

void Append(QByteArray& out, const QString& title, const QString& subTitle, const QString& rate,
            const QString& area) {
    AppendLine(out, kPrefixes[0], HeaderText(title));
    AppendLine(out, kPrefixes[1], HeaderText(subTitle));
    AppendLine(out, kPrefixes[2], rate);
    AppendLine(out, kPrefixes[3], area);
}

}  // namespace savedheader
