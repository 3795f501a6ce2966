// Loading a data file into the main window and saving it again with the
// report's title, subtitle, evaporation rate and pool area on top.
#include <QByteArray>
#include <QFileInfo>
#include <QPushButton>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window1.h"
#include "data/header_data.h"
#include "data/text_data_file.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "platform/alerts.h"
#include "platform/atomic_write.h"
#include "platform/diaglog.h"
#include "platform/file_dialogs.h"
#include "platform/file_stamp.h"
#include "platform/last_resort.h"
#include "platform/macroman.h"
#include "platform/need.h"
#include "platform/numbers.h"
#include "report/table_strings.h"

namespace {

// The four header lines this program writes on top of a data file.
const QLatin1StringView kTitlePrefix("Title: ");
const QLatin1StringView kSubTitlePrefix("SubTitle: ");
const QLatin1StringView kRatePrefix("Estimated Evaporation Rate: ");
const QLatin1StringView kAreaPrefix("Pool Area: ");

// Runs its action when the scope ends, however it ends.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : mF(std::move(f)) {}
    ~ScopeExit() { mF(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F mF;
};

// A load that found no usable file: the user is told, the log says why, and
// nothing that belongs to a loaded test stays usable (the panels are already
// disabled; Save and Export would work on data that is gone or not the file
// the user chose).
void ReportLoadFailure(Window1& w, const QString& path, const QString& reason) {
    w.p_data_FileLoaded = false;
    if (QPushButton* b = w.button_SaveDataFile())
        b->setEnabled(false);
    if (QPushButton* b = w.button_ExportPDF())
        b->setEnabled(false);
    DiagLog::write(QStringLiteral("m_datafile_LoadFromFile:  load failed: ") + reason);
    Alerts::current().message(QStringLiteral("The data file could not be loaded."),
                              path + QStringLiteral("\n") + reason);
}

// A header value as the file gets it: one line (a pasted line break must not
// shift the header), no other control character but tab (a pasted NUL or
// escape is not text), and composed, so that a letter typed with a combining
// accent is written as the accented letter Mac Roman has.
QString HeaderValue(const QString& typed) {
    QString text = typed.normalized(QString::NormalizationForm_C);
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    return text;
}

// True when the kept lines already begin with the four header lines of a file
// this program saved, in their order.
bool BeginsWithSavedHeader(const macroman::TextList& lines) {
    return lines.size() >= 4 && lines.at(0).startsWith(kTitlePrefix) &&
           lines.at(1).startsWith(kSubTitlePrefix) && lines.at(2).startsWith(kRatePrefix) &&
           lines.at(3).startsWith(kAreaPrefix);
}

void AppendLine(QByteArray& out, const QString& line) {
    out += macroman::Encode(line);
    out += '\n';
}

}  // namespace

void Window1::button_LoadDataFile_Action() {
    LastResort::run([&] {
        p_pub_InputFile_IsLoading = true;
        const ScopeExit loadEnds([this] { p_pub_InputFile_IsLoading = false; });

        p_table_data_US_1_IPD_TWL = 0;
        p_table_data_US_1_IPD_EER = 0;
        p_table_data_US_1_IPD_EstimatedLeak = 0;
        p_table_data_US_2_IPH_TWL = 0;
        p_table_data_US_2_IPH_EER = 0;
        p_table_data_US_2_IPH_EstimatedLeak = 0;
        p_table_data_US_3_GPD_TWL = 0;
        p_table_data_US_3_GPD_EER = 0;
        p_table_data_US_3_GPD_EstimatedLeak = 0;
        p_table_data_US_4_GPH_TWL = 0;
        p_table_data_US_4_GPH_EER = 0;
        p_table_data_US_4_GPH_EstimatedLeak = 0;
        p_table_data_Metric_1_CPD_TWL = 0;
        p_table_data_Metric_1_CPD_EER = 0;
        p_table_data_Metric_1_CPD_EstimatedLeak = 0;
        p_table_data_Metric_2_CPH_TWL = 0;
        p_table_data_Metric_2_CPH_EER = 0;
        p_table_data_Metric_2_CPH_EstimatedLeak = 0;
        p_table_data_Metric_3_LPD_TWL = 0;
        p_table_data_Metric_3_LPD_EER = 0;
        p_table_data_Metric_3_LPD_EstimatedLeak = 0;
        p_table_data_Metric_4_LPH_TWL = 0;
        p_table_data_Metric_4_LPH_EER = 0;
        p_table_data_Metric_4_LPH_EstimatedLeak = 0;

        if (!m_datafile_LoadFromFile()) {
            p_data_FileLoaded = false;
            return;
        }

        // From here on the panels' change notices reach the hub: the title,
        // subtitle and rate set below each rebuild the table (their re-plot
        // waits for the end of the load).
        p_data_FileLoaded = true;

        NEED(Container_1_Title())
            .SetTitle(p_data_FileHeader_New_Title.isEmpty() ? p_data_FileHeader_Title : p_data_FileHeader_New_Title);
        NEED(Container_2_SubTitle())
            .SetSubtitle(p_data_FileHeader_New_SubTitle.isEmpty() ? p_data_FileHeader_SaveSet
                                                                  : p_data_FileHeader_New_SubTitle);

        // A saved file holds inches per day and square feet; the panels show
        // the selected unit system.
        const bool metric = p_plot_control_ReportingUnits == BasinscopeEnums::ReportingUnits::Metric;
        if (!p_data_FileHeader_New_EER.isEmpty()) {
            double rate = num::LeadingNumber(p_data_FileHeader_New_EER);
            if (metric)
                rate = m_util_InchesToCentimeters(rate);
            NEED(Container_3_EstimatedEvapRate()).SetEvaporationRateValue(rate);
        }
        if (!p_data_FileHeader_New_PoolArea.isEmpty()) {
            double area = num::LeadingNumber(p_data_FileHeader_New_PoolArea);
            if (metric)
                area = m_util_SquareFeetToSquareMeters(area);
            NEED(Container_4_PoolArea()).SetPoolAreaValue(area);
        }

        // The rate notice above ran while the area panel still held the
        // previous area, and setting the area posts no notice: only this
        // brings the loaded area into the table inputs.
        m_table_UpdateInputValues();

        m_graphPlot_PrepareAll();
        m_graphplot_PlotData();
        m_table_Invalidate(QStringLiteral("data file loading"));

        NEED(button_SaveDataFile()).setEnabled(true);
        NEED(button_ExportPDF()).setEnabled(true);
    });
}

bool Window1::m_datafile_LoadFromFile() {
    const std::optional<QString> chosen = FileDialogs::current().openFile(QStringLiteral("text/plain"));
    m_ui_EnableWidgets(false);

    if (!chosen || chosen->isEmpty())
        return false;  // cancelled: the previous file stays as it was
    const QString path = *chosen;
    const QFileInfo info(path);
    if (!info.exists()) {
        ReportLoadFailure(*this, path, QStringLiteral("the file no longer exists"));
        return false;
    }

    if (p_pub_InputFile) {
        p_pub_InputFile->Unload();
        p_pub_InputFile.reset();  // the reader and its data go now
    }

    m_datafile_ResetAll();

    p_pub_InputFileName = info.fileName();
    // Birth time where the filesystem keeps one, else the modification time.
    p_pub_InputFileCreationDateTime = FileCreationDateTime(path);

    p_pub_InputFile = std::make_shared<TextDataFile>(path);
    HeaderData header;
    try {
        p_pub_InputFile->Open();
        p_pub_InputFile->ParseHeaderSection(header, p_data_file_InputFile);
    } catch (const DataFileError& e) {
        // The previous file is already gone; leave nothing of the failed one
        // behind that a save or an export could mistake for a loaded test.
        p_pub_InputFile.reset();
        m_datafile_ResetAll();
        p_pub_InputFileName.clear();
        p_pub_InputFileCreationDateTime.clear();
        ReportLoadFailure(*this, path, QString::fromStdString(e.what()));
        return false;
    }

    if (header.new_Title.isEmpty())
        header.new_Title = header.original_Title;
    if (header.new_SubTitle.isEmpty())
        header.new_SubTitle = header.original_SaveSet;

    p_data_FileHeader_New_Title = header.new_Title;
    p_data_FileHeader_New_SubTitle = header.new_SubTitle;
    p_data_FileHeader_New_EER = header.new_EER;
    p_data_FileHeader_New_PoolArea = header.new_PoolArea;
    p_data_FileHeader_Title = header.original_Title;
    p_data_FileHeader_SaveSet = header.original_SaveSet;

    p_data_FileHeader_SavedTimeStamp = header.original_SavedTimeStamp;
    const qsizetype saved = p_data_FileHeader_SavedTimeStamp.indexOf(QLatin1StringView("Saved: "));
    if (saved >= 0)
        p_data_FileHeader_SavedTimeStamp.remove(saved, QLatin1StringView("Saved: ").size());

    TableStrings_2_Col& two = NEED(p_table_data_Current_2_Column_Table_Contents);
    two.header_Title = p_data_FileHeader_New_Title;
    two.header_SubTItle = p_data_FileHeader_New_SubTitle;
    two.header_Date = p_data_FileHeader_SavedTimeStamp;
    TableStrings_4_Col& four = NEED(p_table_data_Current_4_Column_Table_Contents);
    four.header_Title = p_data_FileHeader_New_Title;
    four.header_SubTItle = p_data_FileHeader_New_SubTitle;
    four.header_Date = p_data_FileHeader_SavedTimeStamp;

    p_pub_InputFile->ParseDataSection(p_data_MarkNumbers_LUnits, p_data_PointNumbers_LUnits,
                                      p_data_TimeStamps_Strings, p_data_Values, p_data_file_InputFile);

    m_ui_EnableWidgets(true);
    return true;
}

void Window1::m_datafile_ResetAll() {
    p_data_FileLoaded = false;
    p_data_FileHeader_SavedTimeStamp.clear();
    p_data_PointNumbers_LUnits.clear();
    p_data_MarkNumbers_LUnits.clear();
    p_data_TimeStamps_Strings.clear();
    p_data_Values.clear();
    p_pub_plotData_X_Minutes.clear();
    p_pub_plotData_Y_LeakValues_InTargetUnits.clear();
    p_plotData_BestFit.clear();
    p_data_file_InputFile.clear();
}

void Window1::button_SaveDataFile_Action() {
    LastResort::run([&] {
        // The button is enabled only while a file's lines are kept; the handler can
        // still be reached from code with nothing loaded.
        if (p_data_file_InputFile.empty()) {
            DiagLog::write(QStringLiteral("button_SaveDataFile_Action:  nothing to save, no data file is loaded"));
            return;
        }

        double rate = NEED(Container_3_EstimatedEvapRate()).GetEvaporationRateValue();
        double area = NEED(Container_4_PoolArea()).GetPoolAreaValue();
        // The file always holds inches per day and square feet.
        if (p_plot_control_ReportingUnits == BasinscopeEnums::ReportingUnits::Metric) {
            rate = m_util_CentimetersToInches(rate);
            area = m_util_SquareMetersToSquareFeet(area);
        }
        p_data_FileHeader_New_EER = num::FormatMask(rate, u"#.0000");
        p_data_FileHeader_New_PoolArea = num::FormatMask(area, u"#.0");
        p_data_FileHeader_New_Title = NEED(Container_1_Title()).GetTextFieldValue();
        p_data_FileHeader_New_SubTitle = NEED(Container_2_SubTitle()).GetTextFieldValue();

        const std::optional<QString> chosen =
            FileDialogs::current().saveFile(QStringLiteral("CreateExample.txt"), QString());
        if (!chosen || chosen->isEmpty())
            return;
        const QString path = *chosen;

        // A file saved earlier gets its header replaced, never a second one.
        const macroman::TextList& kept = p_data_file_InputFile;
        const size_t firstKept = BeginsWithSavedHeader(kept) ? 4 : 0;

        QByteArray out;
        out.reserve(static_cast<qsizetype>(kept.size()) * 24 + 256);
        AppendLine(out, kTitlePrefix + HeaderValue(p_data_FileHeader_New_Title));
        AppendLine(out, kSubTitlePrefix + HeaderValue(p_data_FileHeader_New_SubTitle));
        AppendLine(out, kRatePrefix + p_data_FileHeader_New_EER);
        AppendLine(out, kAreaPrefix + p_data_FileHeader_New_PoolArea);
        for (size_t i = firstKept; i < kept.size(); ++i) {
            kept.appendEncoded(i, out);
            out += '\n';
        }

        // Written to a fresh file and renamed over the destination only when
        // everything reached the disk: a failure leaves the old file as it was.
        QString error;
        if (!AtomicWrite::WriteFile(path, out, error)) {
            DiagLog::write(QStringLiteral("button_SaveDataFile_Action:  save failed: ") + path +
                           QStringLiteral(": ") + error);
            Alerts::current().message(QStringLiteral("The data file could not be saved."),
                                      path + QStringLiteral("\n") + error);
        }
    });
}
