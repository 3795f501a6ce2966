#include "data/text_data_file.h"

#include <QFile>

#include "data/units.h"
#include "platform/diaglog.h"
#include "platform/numbers.h"

namespace {

// The line with the first occurrence of prefix removed, wherever it stands;
// a line without it is returned whole.
QString withoutFirst(const QString& line, QLatin1StringView prefix) {
    const qsizetype pos = line.indexOf(prefix);
    if (pos < 0)
        return line;
    QString out = line;
    out.remove(pos, prefix.size());
    return out;
}

// Splits off the field that starts at `pos` and moves `pos` past its TAB;
// beyond the last field the field is empty.
std::string_view nextField(std::string_view line, size_t& pos) {
    if (pos > line.size())
        return {};
    const size_t tab = line.find('\t', pos);
    const size_t end = tab == std::string_view::npos ? line.size() : tab;
    const std::string_view field = line.substr(pos, end - pos);
    pos = end + 1;
    return field;
}

}  // namespace

TextDataFile::TextDataFile(const QString& file) {
    DiagLog::write(QStringLiteral("TextDataFile constructor called"));
    p_File = file;
}

TextDataFile::~TextDataFile() {
    DiagLog::write(QStringLiteral("TextDataFile destructor called"));
}

void TextDataFile::Open() {
    QFile file(p_File);
    if (!file.open(QIODevice::ReadOnly))
        throw DataFileError("cannot open data file \"" + p_File.toStdString() +
                            "\": " + file.errorString().toStdString());
    // Read the whole file at once; readAll cannot tell an error from an empty
    // file, so the device's error state decides.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DataFileError("cannot read data file \"" + p_File.toStdString() +
                            "\": " + file.errorString().toStdString());
    p_TextInput = macroman::LineReader(std::move(bytes));
}

void TextDataFile::ParseHeaderSection(HeaderData& header, std::vector<QString>& lines) {
    std::int64_t count = 5;
    for (std::int64_t i = 1; i <= count; ++i) {
        // Past the end of the file a line reads as empty text, like any other.
        lines.push_back(p_TextInput.readLine());
        const QString& line = lines.back();
        if (i == 1 && line.startsWith(QLatin1StringView("Title"), Qt::CaseSensitive))
            count = 9;
        if (count == 9) {
            switch (i) {
            case 1: header.new_Title = withoutFirst(line, QLatin1StringView("Title: ")); break;
            case 2: header.new_SubTitle = withoutFirst(line, QLatin1StringView("SubTitle: ")); break;
            case 3:
                header.new_EER = withoutFirst(line, QLatin1StringView("Estimated Evaporation Rate: "));
                break;
            case 4: header.new_PoolArea = withoutFirst(line, QLatin1StringView("Pool Area: ")); break;
            case 5: header.original_Title = line; break;
            case 6: header.original_SaveSet = line; break;
            case 7: header.original_SavedTimeStamp = line; break;
            default: break;
            }
        } else {
            switch (i) {
            case 1: header.original_Title = units::FilterString(line); break;
            case 2: header.original_SaveSet = units::FilterString(line); break;
            case 3: header.original_SavedTimeStamp = units::FilterString(line); break;
            default: break;
            }
        }
    }
}

void TextDataFile::ParseDataSection(std::vector<std::int64_t>& markNumbers,
                                    std::vector<std::int64_t>& pointNumbers,
                                    std::vector<QString>& timeStamps,
                                    std::vector<double>& values,
                                    std::vector<QString>& lines) {
    while (!p_TextInput.atEnd()) {
        const std::string_view raw = p_TextInput.nextLineBytes();
        lines.push_back(macroman::Decode(raw));
        // Numbers are read from the raw bytes: only ASCII can form a number,
        // and Mac Roman is ASCII below 0x80. One byte is one character, so the
        // time stamp is cut from the decoded line at the same offsets.
        size_t pos = 0;
        const std::string_view point = nextField(raw, pos);
        const size_t stampStart = pos;
        const std::string_view stamp = nextField(raw, pos);
        const std::string_view level = nextField(raw, pos);
        const std::string_view mark = nextField(raw, pos);
        pointNumbers.push_back(num::SaturatingToInt64(num::LeadingNumber(point)));
        timeStamps.push_back(stamp.empty() ? QString()
                                           : lines.back().mid(static_cast<qsizetype>(stampStart),
                                                              static_cast<qsizetype>(stamp.size())));
        values.push_back(num::LeadingNumber(level));
        markNumbers.push_back(num::SaturatingToInt64(num::LeadingNumber(mark)));
    }
}

void TextDataFile::Unload() {
    DiagLog::write(QStringLiteral("unload"));
}
