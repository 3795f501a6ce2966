#include "platform/visible_escapes.h"

#include <QChar>

namespace {

// True for a character that would make a text read as something else:
// control characters (a line feed starts a second, forged line; an escape
// sequence reaches the terminal that shows the log), the line and paragraph
// separators, format characters, which are invisible or reorder the text
// around them (a right-to-left override shows "txt.exe" as "exe.txt"), and
// lone surrogate halves, which UTF-8 cannot carry and would turn into a
// replacement character; and every space but the blank (a no-break space, a
// thin space), which reads as a blank but is none. Tab stays: it cannot break
// a line, and the log's data dump separates its columns with it.
bool NeedsEscape(char32_t u) {
    if (u == U'\\')
        return true;
    if (u < 0x20)
        return u != U'\t';
    if (u >= 0x7F && u <= 0xA0)
        return true;
    if (u < 0xAD)
        return false;  // the common case, at a glance
    switch (QChar::category(u)) {
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Separator_Space:
        return true;
    default:
        return false;
    }
}

void AppendEscape(QString& out, char32_t u) {
    switch (u) {
    case U'\\':
        out += QLatin1String("\\\\");
        return;
    case U'\n':
        out += QLatin1String("\\n");
        return;
    case U'\r':
        out += QLatin1String("\\r");
        return;
    default:
        break;
    }
    // One form for every character, its number closed by a brace: a digit
    // that follows ("1\x{a0}0:00") can never be read as part of the escape.
    out += QLatin1String("\\x{");
    out += QString::number(uint(u), 16);
    out += QLatin1Char('}');
}

}  // namespace

namespace escapes {

QString Visible(QStringView text) {
    const qsizetype n = text.size();
    // A pair of surrogates is one character and is judged (and kept) whole.
    const auto next = [&](qsizetype& at) -> char32_t {
        const QChar c = text.at(at++);
        if (c.isHighSurrogate() && at < n && text.at(at).isLowSurrogate())
            return QChar::surrogateToUcs4(c, text.at(at++));
        return c.unicode();
    };
    // Most texts need nothing: copy them whole.
    qsizetype i = 0;
    for (;;) {
        if (i == n)
            return text.toString();
        qsizetype at = i;
        if (NeedsEscape(next(at)))
            break;
        i = at;
    }
    QString out;
    out.reserve(n + 8);
    out.append(text.first(i));
    while (i < n) {
        const qsizetype start = i;
        const char32_t u = next(i);
        if (NeedsEscape(u))
            AppendEscape(out, u);
        else
            out.append(text.sliced(start, i - start));
    }
    return out;
}

}  // namespace escapes
