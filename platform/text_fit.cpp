#include "platform/text_fit.h"

#include <QTextBoundaryFinder>

#include <vector>

namespace textfit {

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The last of the n candidates (ascending) that `fitsAt` takes, by bisection;
// -1 when it takes none.
template <typename F>
qsizetype LastFitting(qsizetype n, F&& fitsAt) {
    qsizetype lo = 0;  // every candidate below lo fits
    qsizetype hi = n;  // none from hi on fits
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (fitsAt(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

}  // namespace

QString FitLine(const QString& text, const std::function<bool(const QString&)>& fits, const QString& ellipsis,
                Given given) {
    const bool whole = given == Given::Whole;
    if (whole && fits(text))
        return text;
    const auto cutAt = [&](qsizetype n) { return text.left(n) + ellipsis; };

    // Where a word ends: a character that is not a blank, followed by a blank.
    std::vector<qsizetype> wordEnds;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (IsBlank(text.at(i)) && !IsBlank(text.at(i - 1)))
            wordEnds.push_back(i);
    }
    const qsizetype word = LastFitting(static_cast<qsizetype>(wordEnds.size()),
                                       [&](qsizetype i) { return fits(cutAt(wordEnds[static_cast<size_t>(i)])); });
    if (word >= 0)
        return cutAt(wordEnds[static_cast<size_t>(word)]);

    // Not one whole word fits: the first word cut between two of its
    // characters. The end of a beginning handed over is such a cut too.
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text.at(start)))
        ++start;
    const qsizetype firstEnd = wordEnds.empty() ? text.size() : wordEnds.front();
    const bool endIsCut = !whole && wordEnds.empty();
    std::vector<qsizetype> cuts;
    if (start < firstEnd) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        finder.setPosition(start);
        for (qsizetype b = finder.toNextBoundary(); b > start && b <= firstEnd; b = finder.toNextBoundary()) {
            if (b < firstEnd || endIsCut)
                cuts.push_back(b);
        }
    }
    const qsizetype cut = LastFitting(static_cast<qsizetype>(cuts.size()),
                                      [&](qsizetype i) { return fits(cutAt(cuts[static_cast<size_t>(i)])); });
    if (cut >= 0)
        return cutAt(cuts[static_cast<size_t>(cut)]);
    return fits(ellipsis) ? ellipsis : QString();
}

}  // namespace textfit
