#include "platform/numbers.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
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

namespace {

// A number as a person wrote it, found at the start of a text (after blanks).
// Offsets count characters of the text; the integer digits may hold thousands
// commas, which the value skips.
struct Written {
    size_t end = 0;  // just past the number; 0: no number
    bool negative = false;
    size_t intBegin = 0, intEnd = 0;
    size_t fracBegin = 0, fracEnd = 0;
};

template <typename Ch>
bool isDigitCh(Ch c) {
    return c >= Ch('0') && c <= Ch('9');
}

template <typename Ch>
bool isBlankCh(Ch c) {
    return c == Ch(' ') || c == Ch('\t');
}

// True where text[k..] is a thousands group: a comma, exactly three digits,
// and no digit after them.
template <typename Ch>
bool thousandsGroupAt(const Ch* text, size_t n, size_t k) {
    return k + 3 < n && text[k] == Ch(',') && isDigitCh(text[k + 1]) && isDigitCh(text[k + 2]) &&
           isDigitCh(text[k + 3]) && (k + 4 == n || !isDigitCh(text[k + 4]));
}

// The leading number of text[0..n) under the comma rule. A decimal point with
// no digits after it is left out of the number (so "12." is no plain number,
// yet its leading number is 12).
template <typename Ch>
Written scanWritten(const Ch* text, size_t n, Comma rule) {
    Written w;
    size_t j = 0;
    while (j < n && isBlankCh(text[j]))
        ++j;
    if (j < n && (text[j] == Ch('+') || text[j] == Ch('-'))) {
        w.negative = text[j] == Ch('-');
        ++j;
    }
    w.intBegin = j;
    while (j < n && isDigitCh(text[j]))
        ++j;
    const size_t intDigits = j - w.intBegin;
    bool grouped = false;
    if (rule == Comma::DecimalOrThousands && intDigits >= 1 && intDigits <= 3 && text[w.intBegin] != Ch('0')) {
        while (thousandsGroupAt(text, n, j)) {
            j += 4;
            grouped = true;
        }
    }
    w.intEnd = j;
    // After thousands groups only a point can start the fraction: "1,250,5"
    // reads as 1250 followed by something else.
    if (j < n && (text[j] == Ch('.') || (text[j] == Ch(',') && !grouped))) {
        size_t k = j + 1;
        while (k < n && isDigitCh(text[k]))
            ++k;
        if (k > j + 1) {
            w.fracBegin = j + 1;
            w.fracEnd = k;
            j = k;
        }
    }
    const bool anyDigit = intDigits > 0 || w.fracEnd > w.fracBegin;
    w.end = anyDigit ? j : 0;
    return w;
}

template <typename Ch>
bool onlyBlanksFrom(const Ch* text, size_t n, size_t i) {
    for (; i < n; ++i)
        if (!isBlankCh(text[i]))
            return false;
    return true;
}

// The value of a scanned number. Up to 15 significant digits and 22 fraction
// digits both the digits and the power of ten are exact doubles, so one
// division rounds correctly; longer numbers go through from_chars.
template <typename Ch>
double writtenValue(const Ch* text, const Written& w) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t mantissa = 0;
    int significant = 0;
    bool intNonZero = false;
    auto take = [&](Ch c) {
        if (mantissa == 0 && c == Ch('0'))
            return;  // a leading zero adds no significant digit
        if (significant < 19)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - Ch('0'));
        ++significant;
    };
    for (size_t i = w.intBegin; i < w.intEnd; ++i) {
        if (text[i] != Ch(',')) {
            take(text[i]);
            intNonZero = intNonZero || text[i] != Ch('0');
        }
    }
    for (size_t i = w.fracBegin; i < w.fracEnd; ++i)
        take(text[i]);
    const size_t fracDigits = w.fracEnd - w.fracBegin;
    double value = 0.0;
    if (significant <= 15 && fracDigits < std::size(kPow10)) {
        value = static_cast<double>(mantissa) / kPow10[fracDigits];
    } else {
        // The digits with a point, as from_chars reads them. A hundred or so
        // characters fit on the stack; only an absurdly long text allocates.
        char small[128];
        std::string large;
        // Every byte written: the integer digits, a "0" for a bare point,
        // the point, the fraction digits and a "0" for a bare integer.
        const size_t len = (w.intEnd - w.intBegin) + 1 + 1 + fracDigits + 1;
        char* out = small;
        if (len > sizeof small) {
            large.resize(len);
            out = large.data();
        }
        size_t o = 0;
        for (size_t i = w.intBegin; i < w.intEnd; ++i)
            if (text[i] != Ch(','))
                out[o++] = static_cast<char>(text[i]);
        if (o == 0)
            out[o++] = '0';
        out[o++] = '.';
        for (size_t i = w.fracBegin; i < w.fracEnd; ++i)
            out[o++] = static_cast<char>(text[i]);
        if (fracDigits == 0)
            out[o++] = '0';
        const auto res = std::from_chars(out, out + o, value, std::chars_format::fixed);
        if (res.ec == std::errc::result_out_of_range)
            value = intNonZero ? std::numeric_limits<double>::max() : 0.0;
        else if (res.ec != std::errc())
            value = 0.0;
    }
    return w.negative ? -value : value;
}

template <typename Ch>
std::optional<double> plainNumber(const Ch* text, size_t n, Comma rule) {
    // The common case first: a field of digits alone. A minus goes the
    // general way at once: here it mostly stands before a fraction, which the
    // digits would only be scanned for in vain.
    if (double digits = 0; n > 0 && text[0] != Ch('-') && DigitsOnly(text, n, digits))
        return digits;
    const Written w = scanWritten(text, n, rule);
    if (w.end == 0 || !onlyBlanksFrom(text, n, w.end))
        return std::nullopt;
    return writtenValue(text, w);
}

template <typename Ch>
double writtenNumber(const Ch* text, size_t n, Comma rule) {
    const Written w = scanWritten(text, n, rule);
    return w.end == 0 ? 0.0 : writtenValue(text, w);
}

}  // namespace

std::optional<double> PlainNumber(std::string_view text, Comma rule) {
    return plainNumber(text.data(), text.size(), rule);
}

std::optional<double> PlainNumber(QStringView text, Comma rule) {
    return plainNumber(text.utf16(), static_cast<size_t>(text.size()), rule);
}

double WrittenNumber(std::string_view text, Comma rule) { return writtenNumber(text.data(), text.size(), rule); }

double WrittenNumber(QStringView text, Comma rule) {
    return writtenNumber(text.utf16(), static_cast<size_t>(text.size()), rule);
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

namespace {

// A text of sign, digits, commas and points with a comma in it, which is a
// plain number as it stands or once up to three more digits are typed: "1,"
// needs one, a thousands group begun ("1,250,0") at most two.
bool isCommaNumberBeingTyped(QStringView text) {
    if (!text.contains(u','))
        return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'+' || c == u'-'))
            return false;
    QString completed = text.toString();
    for (int more = 0; more <= 3; ++more, completed.append(u'0'))
        if (PlainNumber(QStringView(completed), Comma::DecimalOrThousands))
            return true;
    return false;
}

}  // namespace

bool IsNumberBeingTyped(QStringView text) {
    if (isCommaNumberBeingTyped(text))
        return true;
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

std::optional<double> SeparatedNumber(std::string_view text, Separators& shown) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlankCh(text[begin]))
        ++begin;
    while (end > begin && isBlankCh(text[end - 1]))
        --end;
    const bool negative = begin < end && text[begin] == '-';
    const size_t body = begin < end && (text[begin] == '-' || text[begin] == '+') ? begin + 1 : begin;
    // Where the separators stand, and whether anything but digits and
    // separators does.
    size_t seps = 0;
    size_t first = 0;
    size_t last = 0;
    bool points = false;
    bool commas = false;
    for (size_t i = body; i < end; ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') {
            if (seps++ == 0)
                first = i;
            last = i;
            (c == '.' ? points : commas) = true;
        } else if (!isDigit(c)) {
            return PlainNumber(text, Comma::DecimalOrThousands);  // no number of this kind
        }
    }
    if (seps <= 1) {
        const std::optional<double> value = PlainNumber(text, Comma::DecimalOrThousands);
        if (!value || seps == 0)
            return value;
        const char sep = text[first];
        const size_t lead = first - body;
        if (lead >= 1 && lead <= 3 && text[body] != '0' && end - first == 4) {
            // It reads as the plain number; the other reading from the same
            // digits, exact up to its one division.
            std::int64_t digits = 0;
            for (size_t i = body; i < end; ++i)
                if (i != first)
                    digits = digits * 10 + (text[i] - '0');
            const double other = sep == '.' ? static_cast<double>(digits) : static_cast<double>(digits) / 1000;
            shown.twoWays = sep;
            shown.other = negative ? -other : other;
        } else {
            (sep == '.' ? shown.pointDecimal : shown.commaDecimal) = true;
        }
        return value;
    }
    // Two separators or more: the last is the decimal mark where both
    // characters stand in the text, and every other one groups thousands.
    const char decimal = points && commas ? text[last] : 0;
    const size_t groupsEnd = decimal ? last : end;
    std::string plain;  // sign, digits and a decimal point, as PlainNumber reads them
    plain.reserve(end - begin);
    if (negative)
        plain.push_back('-');
    size_t group = 0;  // digits since the start or the last separator
    for (size_t i = body; i < groupsEnd; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            plain.push_back(c);
            ++group;
            continue;
        }
        const bool firstGroup = i == first;
        if (c == decimal || (firstGroup ? group < 1 || group > 3 || text[body] == '0' : group != 3))
            return std::nullopt;
        group = 0;
    }
    if (group != 3)
        return std::nullopt;
    if (decimal) {
        // No digit after it ("1.024,") leaves no plain number.
        plain.push_back('.');
        plain.append(text.substr(last + 1, end - last - 1));
    }
    const char grouping = decimal ? (decimal == '.' ? ',' : '.') : text[first];
    (grouping == '.' ? shown.pointGroups : shown.commaGroups) = true;
    if (decimal)
        (decimal == '.' ? shown.pointDecimal : shown.commaDecimal) = true;
    return PlainNumber(plain, Comma::Decimal);
}

}  // namespace num
