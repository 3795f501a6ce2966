#pragma once
// Checks a PDF with the real tools (qpdf, poppler-utils) the way a reader of
// the report would see it.
#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pdftest {

struct ToolResult {
    int exitCode = -1;
    QString out;
};

inline ToolResult Tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {-1, QStringLiteral("%1 did not finish").arg(program)};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The page's texts in reading order: each line of `pdftotext -layout`, split
// where two or more blanks separate its items.
inline QStringList TextItems(const QString& pdf) {
    const ToolResult r = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList items;
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
        for (const QString& item : line.trimmed().split(gap, Qt::SkipEmptyParts))
            items << item.trimmed();
    }
    items.removeAll(QStringLiteral("\f"));
    return items;
}

// One word's box from `pdftotext -bbox` (top-left origin, points).
struct WordBox {
    QString word;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline QList<WordBox> Words(const QString& pdf) {
    const ToolResult r = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<WordBox> words;
    for (auto it = re.globalMatch(r.out); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

}  // namespace pdftest
