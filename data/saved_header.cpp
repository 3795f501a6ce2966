#include "data/saved_header.h"

#include "platform/macroman.h"

namespace savedheader {

namespace {

// True when `line` begins with `prefix`, ASCII letters compared without
// regard to case (the prefixes are ASCII; no other character matches one).
bool StartsWithAnyCase(QStringView line, QLatin1StringView prefix) {
    if (line.size() < prefix.size())
        return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (lower(line[i].unicode()) != lower(prefix[i].unicode()))
            return false;
    }
    return true;
}

// How much of `line` the prefix of line `index` takes: the prefix in any
// letter case, or, for an empty value, the prefix without its blank followed
// by nothing but blanks (what an editor that trims trailing blanks leaves of
// "SubTitle: "). -1 when the line does not carry the prefix.
qsizetype PrefixLength(QStringView line, std::size_t index) {
    const QLatin1StringView prefix = kPrefixes.at(index);
    if (StartsWithAnyCase(line, prefix))
        return prefix.size();
    const QLatin1StringView bare = prefix.chopped(1);  // without the blank
    if (!StartsWithAnyCase(line, bare))
        return -1;
    for (const QChar c : line.sliced(bare.size())) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return -1;
    }
    return line.size();
}

template <class Lines>
bool Begins(const Lines& lines) {
    if (lines.size() < kLineCount)
        return false;
    for (std::size_t i = 0; i < kLineCount; ++i) {
        if (PrefixLength(lines.at(i), i) < 0)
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
    const qsizetype length = PrefixLength(line, index);
    return length < 0 ? QString() : line.sliced(length);
}

void Append(QByteArray& out, const QString& title, const QString& subTitle, const QString& rate,
            const QString& area) {
    AppendLine(out, kPrefixes[0], HeaderText(title));
    AppendLine(out, kPrefixes[1], HeaderText(subTitle));
    AppendLine(out, kPrefixes[2], rate);
    AppendLine(out, kPrefixes[3], area);
}

}  // namespace savedheader
