#include "platform/macroman.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace macroman {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// The characters of bytes 0x80-0xFF, asked of iconv once. A byte iconv cannot
// convert (none on glibc) decodes as U+FFFD rather than failing the read.
struct Tables {
    std::array<char16_t, 128> high{};
    std::unordered_map<char16_t, char> reverse;
    // Encode(Decode(b)) of every byte b. It holds for a byte string as a
    // whole when no byte decodes to half of a surrogate pair (Encode joins
    // pairs); none does on glibc, else AppendRecoded takes the long way.
    std::array<char, 256> recoded{};
    bool recodeByByte = true;

    Tables() {
        high.fill(kReplacement);
        iconv_t cd = iconv_open("UTF-16LE", "MACINTOSH");
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            for (int b = 0x80; b <= 0xFF; ++b) {
                char in = static_cast<char>(b);
                unsigned char out[8] = {};
                char* inPtr = &in;
                size_t inLeft = 1;
                char* outPtr = reinterpret_cast<char*>(out);
                size_t outLeft = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset the state
                const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
                // Exactly one UTF-16 unit, as every Mac Roman character is in the BMP.
                if (r != static_cast<size_t>(-1) && inLeft == 0 && sizeof out - outLeft == 2)
                    high.at(static_cast<size_t>(b - 0x80)) =
                        static_cast<char16_t>(out[0] | (out[1] << 8));
            }
            iconv_close(cd);
        }
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t c = high.at(static_cast<size_t>(b - 0x80));
            if (c != kReplacement && c >= 0x80)
                reverse.emplace(c, static_cast<char>(b));
        }
        for (int b = 0; b <= 0xFF; ++b) {
            const char16_t c = b < 0x80 ? static_cast<char16_t>(b) : high.at(static_cast<size_t>(b - 0x80));
            if (QChar::isSurrogate(c))
                recodeByByte = false;
            const auto it = reverse.find(c);
            char e = '?';
            if (c < 0x80)
                e = static_cast<char>(c);
            else if (it != reverse.end())
                e = it->second;
            recoded.at(static_cast<size_t>(b)) = e;
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

QString Decode(std::string_view bytes) {
    const qsizetype n = static_cast<qsizetype>(bytes.size());
    // Most lines are ASCII: let Qt's vectorised Latin-1 path do them, then
    // correct the few bytes above 0x7F from the table.
    QString out = QString::fromLatin1(bytes.data(), n);
    const auto isHigh = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    if (std::any_of(bytes.begin(), bytes.end(), isHigh)) {
        const auto& high = tables().high;
        QChar* d = out.data();
        for (qsizetype i = 0; i < n; ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
            if (b >= 0x80)
                d[i] = QChar(high[b - 0x80]);  // b - 0x80 < 128
        }
    }
    return out;
}

QByteArray Encode(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    const auto& reverse = tables().reverse;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;  // one character outside the BMP: one "?"
        const auto it = reverse.find(c);
        out.append(it != reverse.end() ? it->second : '?');
    }
    return out;
}

void AppendRecoded(std::string_view bytes, QByteArray& out) {
    const auto isHigh = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    if (std::none_of(bytes.begin(), bytes.end(), isHigh)) {
        out.append(bytes.data(), static_cast<qsizetype>(bytes.size()));  // ASCII is its own encoding
        return;
    }
    const Tables& t = tables();
    if (!t.recodeByByte) {
        out += Encode(Decode(bytes));
        return;
    }
    for (const char c : bytes)
        out.append(t.recoded[static_cast<unsigned char>(c)]);
}

LineReader::LineReader(QByteArray bytes) : mBytes(std::move(bytes)) {}

std::string_view LineReader::nextLineBytes() {
    const qsizetype size = mBytes.size();
    if (mPos >= size) {
        mLastUnended = false;
        return {};
    }
    const char* data = mBytes.constData();
    const char* begin = data + mPos;
    const char* end = data + size;
    const char* p = begin;
    // Scan for the line end; memchr-like speed matters for million-line files.
    while (p != end && *p != '\n' && *p != '\r')
        ++p;
    const std::string_view line(begin, static_cast<size_t>(p - begin));
    mLastUnended = p == end;
    if (p != end) {
        // CR LF is one line end, and so is CR CR LF: a CR LF file converted
        // once more gets a second CR before each LF.
        if (*p == '\r' && p + 1 != end && p[1] == '\n')
            p += 2;
        else if (*p == '\r' && end - p >= 3 && p[1] == '\r' && p[2] == '\n')
            p += 3;
        else
            ++p;
    }
    mPos = p - data;
    return line;
}

bool LineReader::skipUtf8ByteOrderMark() {
    if (mPos != 0 || !mBytes.startsWith("\xEF\xBB\xBF"))
        return false;
    mPos = 3;
    return true;
}

// GCC vectorises the counting loop below only with its full cost model
// (clang does at -O2): eight to ten times faster on a file of short lines.
#if defined(__GNUC__) && !defined(__clang__)
#define BASINSCOPE_VECTORISE __attribute__((optimize("vect-cost-model=dynamic")))
#else
#define BASINSCOPE_VECTORISE
#endif

BASINSCOPE_VECTORISE size_t LineReader::remainingLineCount() const {
    if (atEnd())
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(mBytes.constData() + mPos);
    const size_t n = static_cast<size_t>(mBytes.size() - mPos);
    // Every LF ends a line, and every CR that neither an LF nor a CR LF
    // follows (CR CR LF is one line end); a last line without its end counts
    // too. Counted in blocks of 255 bytes, whose one-byte sums cannot
    // overflow; the last two bytes, which have less to look ahead at, after.
    size_t ends = 0;
    size_t i = 0;
    while (i + 2 < n) {
        const size_t stop = std::min(n - 2, i + 255);
        std::uint8_t block = 0;
        for (; i < stop; ++i)
            block += static_cast<std::uint8_t>(
                (b[i] == '\n') |
                ((b[i] == '\r') & (b[i + 1] != '\n') & ((b[i + 1] != '\r') | (b[i + 2] != '\n'))));
        ends += block;
    }
    if (n >= 2)
        ends += (b[n - 2] == '\n') | ((b[n - 2] == '\r') & (b[n - 1] != '\n'));
    // The last byte ends the last line, or the last line has no end: one
    // line either way.
    return ends + 1;
}

std::vector<QString> SplitLines(const QByteArray& bytes) {
    std::vector<QString> lines;
    LineReader reader(bytes);
    lines.reserve(reader.remainingLineCount());
    while (!reader.atEnd())
        lines.push_back(reader.readLine());
    return lines;
}

}  // namespace macroman
