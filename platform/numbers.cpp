#include "platform/numbers.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace num {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the numeric prefix of s starting at i (sign included), 0 if none.
size_t numericPrefix(std::string_view s, size_t i) {
    size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-'))
        ++j;
    const size_t intStart = j;
    while (j < s.size() && isDigit(s[j]))
        ++j;
    const bool intDigits = j > intStart;
    if (j < s.size() && s[j] == '.') {
        size_t k = j + 1;
        while (k < s.size() && isDigit(s[k]))
            ++k;
        if (k > j + 1)
            return k - i;           // digits after the point
        if (intDigits)
            return j + 1 - i;       // "12." counts as 12
        return 0;                   // a lone point is no number
    }
    return intDigits ? j - i : 0;
}

size_t skipBlanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return i;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    const size_t start = skipBlanks(text);
    const size_t len = numericPrefix(text, start);
    if (len == 0)
        return 0.0;
    std::string_view num = text.substr(start, len);
    bool negative = false;
    if (num.front() == '+' || num.front() == '-') {
        negative = num.front() == '-';
        num.remove_prefix(1);
    }
    double value = 0.0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), value,
                                     std::chars_format::fixed);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large for a Double: clamp rather than read as inf. A fraction too
        // small for a Double (the only other way out of range) reads as 0.
        const std::string_view intDigits = num.substr(0, num.find('.'));
        value = intDigits.find_first_not_of('0') == std::string_view::npos
                    ? 0.0
                    : std::numeric_limits<double>::max();
    } else if (res.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

double LeadingNumber(QStringView text) {
    // Only ASCII can form a number; anything else ends the prefix. Convert just
    // the prefix that can matter, so a huge field costs no more than its number.
    std::string ascii;
    ascii.reserve(static_cast<size_t>(std::min<qsizetype>(text.size(), 64)));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool keep = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' ||
                          c == ' ' || c == '\t';
        if (!keep)
            break;
        ascii.push_back(static_cast<char>(c));
    }
    return LeadingNumber(std::string_view(ascii));
}

std::int64_t SaturatingToInt64(double v) {
    if (std::isnan(v))
        return 0;
    // 2^63 is exactly representable; every double below it in magnitude fits.
    constexpr double kLimit = 9223372036854775808.0;
    if (v >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);  // truncates toward zero
}

namespace {

// Exact decimal expansion of |v| with at least `decimals` fraction digits,
// rounded half away from zero to `decimals`. Returns integer and fraction digits.
void roundExact(double av, int decimals, std::string& intPart, std::string& fracPart) {
    // A double's exact expansion has at most 1074 fraction digits: printing with
    // that precision is exact, so the digit after the last kept one decides.
    static thread_local std::vector<char> buf(2048);
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), av,
                                   std::chars_format::fixed, 1100);
    std::string s(buf.data(), res.ptr);
    const size_t dot = s.find('.');
    intPart = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    const bool roundUp = static_cast<int>(frac.size()) > decimals &&
                         frac[static_cast<size_t>(decimals)] >= '5';
    frac.resize(static_cast<size_t>(decimals), '0');
    if (roundUp) {
        // Add one unit in the last kept place, carrying into the integer part.
        int i = decimals - 1;
        bool carry = true;
        for (; i >= 0 && carry; --i) {
            char& c = frac[static_cast<size_t>(i)];
            if (c == '9') { c = '0'; } else { ++c; carry = false; }
        }
        for (int j = static_cast<int>(intPart.size()) - 1; j >= 0 && carry; --j) {
            char& c = intPart[static_cast<size_t>(j)];
            if (c == '9') { c = '0'; } else { ++c; carry = false; }
        }
        if (carry)
            intPart.insert(intPart.begin(), '1');
    }
    fracPart = frac;
}

}  // namespace

QString FormatMask(double v, QStringView mask) {
    if (!std::isfinite(v))
        return QString::fromLatin1(kNotANumberText);
    const qsizetype point = mask.indexOf(u'.');
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < mask.size(); ++i)
            if (mask[i] == u'0' || mask[i] == u'#')
                ++decimals;
    const QStringView intMask = point >= 0 ? mask.left(point) : mask;
    const bool group = intMask.contains(u',');
    bool intRequired = intMask.contains(u'0');

    std::string intPart, fracPart;
    roundExact(std::fabs(v), decimals, intPart, fracPart);
    const bool isZero = intPart.find_first_not_of('0') == std::string::npos &&
                        fracPart.find_first_not_of('0') == std::string::npos;
    // A "#" digit is optional: a lone zero before the point is dropped.
    if (intPart == "0" && !intRequired)
        intPart.clear();
    if (group && intPart.size() > 3) {
        std::string grouped;
        const size_t n = intPart.size();
        for (size_t i = 0; i < n; ++i) {
            grouped.push_back(intPart[i]);
            const size_t left = n - i - 1;
            if (left > 0 && left % 3 == 0)
                grouped.push_back(',');
        }
        intPart = grouped;
    }
    std::string out;
    if (v < 0 && !isZero)
        out.push_back('-');
    out += intPart;
    if (decimals > 0) {
        out.push_back('.');
        out += fracPart;
    }
    if (out.empty())
        return QStringLiteral("0");
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString PlainText(double v) {
    if (!std::isfinite(v))
        return QStringLiteral("0");
    std::string intPart, fracPart;
    roundExact(std::fabs(v), 9, intPart, fracPart);
    while (!fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    const bool isZero = intPart.find_first_not_of('0') == std::string::npos && fracPart.empty();
    std::string out;
    if (v < 0 && !isZero)
        out.push_back('-');
    out += intPart;
    if (!fracPart.empty()) {
        out.push_back('.');
        out += fracPart;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

bool IsNumberBeingTyped(QStringView text) {
    qsizetype i = 0;
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        ++i;
    bool point = false;
    bool digit = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            digit = true;
        } else {
            return false;  // anything else makes it no number in the making
        }
    }
    if (!digit)
        return point;  // ".", "-.": a fraction begun; "" and "-" are no number
    // "39.", "42.0", "39.50": the next digit goes behind the point or the zeros.
    return point && (text.endsWith(u'.') || text.endsWith(u'0'));
}

}  // namespace num
