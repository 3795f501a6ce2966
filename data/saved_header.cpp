#include "data/saved_header.h"

#include <string_view>

#include "data/header_data.h"
#include "platform/macroman.h"
#include "platform/numbers.h"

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

constexpr bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Where the value of line `index` begins: after blanks and tabs, the prefix's
// word and colon in any letter case, and one blank or one tab, if any (an
// editor may have dropped the blank or turned it into a tab). -1 when the
// line does not carry the prefix.
qsizetype PrefixLength(QStringView line, std::size_t index) {
    const QLatin1StringView word = kPrefixes.at(index).chopped(1);  // up to the colon
    qsizetype at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (!StartsWithAnyCase(line.sliced(at), word))
        return -1;
    at += word.size();
    if (at < line.size() && IsBlank(line[at]))
        ++at;
    return at;
}

template <class Lines>
int FirstPrefixed(const Lines& lines) {
    for (std::size_t i = 0; i < kLineCount && i < lines.size(); ++i) {
        const QString line = lines.at(i);
        for (std::size_t p = 0; p < kLineCount; ++p) {
            if (PrefixLength(line, p) >= 0)
                return static_cast<int>(i);
        }
    }
    return -1;
}

template <class Lines>
int FirstWithoutItsPrefix(const Lines& lines) {
    for (std::size_t i = 0; i < kLineCount; ++i) {
        if (i >= lines.size() || PrefixLength(lines.at(i), i) < 0)
            return static_cast<int>(i);
    }
    return -1;
}

template <class Lines>
bool Begins(const Lines& lines) {
    return FirstWithoutItsPrefix(lines) < 0;
}

// A title or subtitle as the file gets it: one line (a pasted line break must
// not shift the header), no other control character but tab (a pasted NUL or
// escape is not text), composed, so that a letter typed with a combining
// accent is written as the accented letter Mac Roman has, and its words
// alone: TABs and blanks at its end would be no part of it when read.
QString HeaderText(const QString& typed) {
    QString text = typed.normalized(QString::NormalizationForm_C);
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    return HeaderWords(text);
}

void AppendLine(QByteArray& out, QLatin1StringView prefix, const QString& value) {
    out.append(prefix.data(), prefix.size());  // ASCII: its own Mac Roman
    out += macroman::Encode(value);
    out += '\n';
}

}  // namespace

bool BeginsWithSavedHeader(const std::vector<QString>& lines) { return Begins(lines); }
bool BeginsWithSavedHeader(const macroman::TextList& lines) { return Begins(lines); }
int FirstPrefixedLine(const std::vector<QString>& lines) { return FirstPrefixed(lines); }
int FirstPrefixedLine(const macroman::TextList& lines) { return FirstPrefixed(lines); }
int FirstLineWithoutItsPrefix(const std::vector<QString>& lines) { return FirstWithoutItsPrefix(lines); }
int FirstLineWithoutItsPrefix(const macroman::TextList& lines) { return FirstWithoutItsPrefix(lines); }

QString Value(const QString& line, std::size_t index) {
    const qsizetype length = PrefixLength(line, index);
    return length < 0 ? QString() : HeaderWords(line.sliced(length));
}

std::optional<double> AreaAsWritten(const QString& value) {
    // Only ASCII can form a number: any other character stays one that is
    // none.
    const QByteArray latin1 = value.toLatin1();
    num::Separators shown;
    return num::SeparatedNumber(std::string_view(latin1.constData(), static_cast<std::size_t>(latin1.size())),
                                shown);
}

double AreaNumber(const QString& value) {
    if (const std::optional<double> written = AreaAsWritten(value))
        return *written;
    return num::WrittenNumber(value, num::Comma::DecimalOrThousands);
}

void Append(QByteArray& out, const QString& title, const QString& subTitle, const QString& rate,
            const QString& area) {
    AppendLine(out, kPrefixes[0], HeaderText(title));
    AppendLine(out, kPrefixes[1], HeaderText(subTitle));
    AppendLine(out, kPrefixes[2], rate);
    AppendLine(out, kPrefixes[3], area);
}

}  // namespace savedheader
