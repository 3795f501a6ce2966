// Loading a data file into the main window and saving it again with the
// report's title, subtitle, evaporation rate and pool area on top.
#include <QByteArray>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QString>

#include <cmath>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>

#include "app/window1.h"
#include "data/header_data.h"
#include "data/least_squares_regression.h"
#include "data/load_notes.h"
#include "data/saved_file.h"
#include "data/saved_header.h"
#include "data/text_data_file.h"
#include "panels/proto_container_1_title.h"
#include "panels/proto_container_2_subtitle.h"
#include "panels/proto_container_3_estimatedevaprate.h"
#include "panels/proto_container_4_poolarea.h"
#include "panels/title_field_layout.h"
#include "platform/alerts.h"
#include "platform/atomic_write.h"
#include "platform/diaglog.h"
#include "platform/failure.h"
#include "platform/figure_widget.h"
#include "platform/file_dialogs.h"
#include "platform/file_stamp.h"
#include "platform/last_resort.h"
#include "platform/macroman.h"
#include "platform/need.h"
#include "platform/numbers.h"
#include "report/table_strings.h"

namespace {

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

// A file that could not be loaded: the log says why and the user is told.
void ReportLoadFailure(const QString& path, const QString& reason) {
    Failure::Report({.where = QStringLiteral("m_datafile_LoadFromFile:  load failed"),
                     .what = QStringLiteral("The data file could not be loaded."),
                     .file = path,
                     .why = reason});
}

// Empties a vector and gives its memory back.
template <class T>
void Release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

// The box and the log say the same words; the load stands either way.
void TellWhatWasNotUsed(const loadnotes::Words& words) {
    if (words.what.isEmpty())
        return;
    DiagLog::write(QStringLiteral("m_datafile_LoadFromFile:  ") + words.what);
    for (const QString& finding : words.findings)
        DiagLog::write(QStringLiteral("m_datafile_LoadFromFile:  ") + finding);
    Alerts::current().message(words.what, words.findings.join(QStringLiteral("\n\n")));
}

// The 24 rate-table values, which every load starts from 0.
constexpr double Window1::*kTableValues[] = {
    &Window1::p_table_data_US_1_IPD_TWL,
    &Window1::p_table_data_US_1_IPD_EER,
    &Window1::p_table_data_US_1_IPD_EstimatedLeak,
    &Window1::p_table_data_US_2_IPH_TWL,
    &Window1::p_table_data_US_2_IPH_EER,
    &Window1::p_table_data_US_2_IPH_EstimatedLeak,
    &Window1::p_table_data_US_3_GPD_TWL,
    &Window1::p_table_data_US_3_GPD_EER,
    &Window1::p_table_data_US_3_GPD_EstimatedLeak,
    &Window1::p_table_data_US_4_GPH_TWL,
    &Window1::p_table_data_US_4_GPH_EER,
    &Window1::p_table_data_US_4_GPH_EstimatedLeak,
    &Window1::p_table_data_Metric_1_CPD_TWL,
    &Window1::p_table_data_Metric_1_CPD_EER,
    &Window1::p_table_data_Metric_1_CPD_EstimatedLeak,
    &Window1::p_table_data_Metric_2_CPH_TWL,
    &Window1::p_table_data_Metric_2_CPH_EER,
    &Window1::p_table_data_Metric_2_CPH_EstimatedLeak,
    &Window1::p_table_data_Metric_3_LPD_TWL,
    &Window1::p_table_data_Metric_3_LPD_EER,
    &Window1::p_table_data_Metric_3_LPD_EstimatedLeak,
    &Window1::p_table_data_Metric_4_LPH_TWL,
    &Window1::p_table_data_Metric_4_LPH_EER,
    &Window1::p_table_data_Metric_4_LPH_EstimatedLeak,
};
static_assert(std::size(kTableValues) == 24);

}  // namespace

// ---------------------------------------------------------------- loading

void Window1::button_LoadDataFile_Action() {
    LastResort::run([&] {
        p_pub_InputFile_IsLoading = true;
        const ScopeExit loadEnds([this] { p_pub_InputFile_IsLoading = false; });

        QString path;
        QByteArray bytes;
        if (!m_datafile_ChooseAndRead(path, bytes))
            return;

        // What the panels held before: a failed load puts it back.
        const double rateBefore = NEED(Container_3_EstimatedEvapRate()).GetEvaporationRateValue();
        const double areaBefore = NEED(Container_4_PoolArea()).GetPoolAreaValue();
        try {
            m_datafile_LoadFromFile(path, std::move(bytes));
        } catch (const std::bad_alloc&) {
            m_datafile_ShowNothingLoaded(rateBefore, areaBefore);
            ReportLoadFailure(path, QStringLiteral("there is not enough memory to load it"));
        } catch (...) {
            m_datafile_ShowNothingLoaded(rateBefore, areaBefore);
            throw;
        }
    });
}

bool Window1::m_datafile_ChooseAndRead(QString& path, QByteArray& bytes) {
    // A unit names its files without an extension as often as with one: the
    // plain-text choice comes first, every file is the second.
    const std::optional<QString> chosen =
        FileDialogs::current().openFile({QStringLiteral("text/plain"), FileDialogs::kAllFiles});
    if (!chosen || chosen->isEmpty())
        return false;
    path = *chosen;
    try {
        bytes = TextDataFile::ReadFile(path);
    } catch (const DataFileError& e) {
        ReportLoadFailure(e.file(), e.reason());
        return false;
    }
    return true;
}

void Window1::m_datafile_LoadFromFile(const QString& path, QByteArray bytes) {
    // Dropping the previous test disables the panels, and the keyboard moves
    // on from a field the user was typing in; it comes back to that field
    // once the panels are enabled again, so the next key typed is not lost.
    const QPointer<QWidget> typingIn = focusWidget();
    m_datafile_DropPreviousTest();

    p_pub_InputFileName = QFileInfo(path).fileName();
    // Birth time where the filesystem keeps one, else the modification time.
    p_pub_InputFileCreationDateTime = FileCreationDateTime(path);

    p_pub_InputFile = std::make_shared<TextDataFile>(path);
    p_pub_InputFile->Open(std::move(bytes));
    HeaderData header;
    p_pub_InputFile->ParseHeaderSection(header, p_data_file_InputFile);
    m_datafile_TakeHeader(header);
    p_pub_InputFile->ParseDataSection(p_data_MarkNumbers_LUnits, p_data_PointNumbers_LUnits, p_data_TimeStamps_Strings,
                                      p_data_Values, p_data_file_InputFile);
    p_data_file_LastLineUnended = p_pub_InputFile->LastLineUnended();

    m_ui_EnableWidgets(true);
    if (typingIn && typingIn->isEnabled() && typingIn->isVisible())
        typingIn->setFocus(Qt::OtherFocusReason);

    // From here on the panels' change notices reach the hub: the title,
    // subtitle and rate set below each rebuild the table (their re-plot
    // waits for the end of the load).
    p_data_FileLoaded = true;
    m_datafile_FillPanelsFromHeader();

    // The rate notice above ran while the area panel still held the
    // previous area, and setting the area posts no notice: only this
    // brings the loaded area into the table inputs.
    m_table_UpdateInputValues();

    m_graphPlot_PrepareAll();
    m_graphplot_PlotData();
    m_table_Invalidate(QStringLiteral("data file loading"));

    NEED(button_SaveDataFile()).setEnabled(true);
    NEED(button_ExportPDF()).setEnabled(true);

    // The U.S. fit is the one the table reads: where its numbers overflowed,
    // every cell would show n/a without a word. Its statistics are computed
    // again only where it shows something that is no number.
    std::optional<loadnotes::TooLarge> tooLarge;
    const LeastSquaresRegression& us = NEED(p_bestFit_US);
    const bool lineShown = p_plotData_BestFit.empty() ||
                           (std::isfinite(p_plotData_BestFit.front()) && std::isfinite(p_plotData_BestFit.back()));
    if (!std::isfinite(us.p_pub_data_R) || !std::isfinite(p_table_data_input_US_TWL) || !lineShown) {
        LeastSquaresRegressionValues fit;
        us.m_pub_GetIntermediateValues(fit);
        tooLarge = loadnotes::FindTooLarge(p_pub_InputFile->Notes(), fit, p_data_Values, p_pub_plotData_X_Minutes,
                                           p_data_TimeStamps_Strings, p_data_file_InputFile);
    }
    // Told once the report stands behind the box: what of the file it left
    // out or took as it stands although it looks wrong.
    TellWhatWasNotUsed(loadnotes::Compose(p_pub_InputFile->Notes(), p_data_file_InputFile,
                                          p_data_FileHeader_New_EER, p_data_FileHeader_New_PoolArea, tooLarge));
}

void Window1::m_datafile_DropPreviousTest() {
    m_ui_EnableWidgets(false);
    if (QPushButton* b = button_SaveDataFile())
        b->setEnabled(false);
    if (QPushButton* b = button_ExportPDF())
        b->setEnabled(false);
    if (p_pub_InputFile) {
        p_pub_InputFile->Unload();
        p_pub_InputFile.reset();  // the reader and its data go now
    }
    m_datafile_ResetAll();
    for (double Window1::*value : kTableValues)
        this->*value = 0;
}

void Window1::m_datafile_TakeHeader(HeaderData& header) {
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
}

void Window1::m_datafile_FillPanelsFromHeader() {
    const QString& title = p_data_FileHeader_New_Title.isEmpty() ? p_data_FileHeader_Title : p_data_FileHeader_New_Title;
    const QString& subtitle =
        p_data_FileHeader_New_SubTitle.isEmpty() ? p_data_FileHeader_SaveSet : p_data_FileHeader_New_SubTitle;
    for (const QString* text : {&title, &subtitle}) {
        if (text->size() > panels::kTitleFieldMaxLength)
            DiagLog::write(QStringLiteral("m_datafile_LoadFromFile:  %1 of %2 characters cut to %3")
                               .arg(text == &title ? QStringLiteral("title") : QStringLiteral("subtitle"))
                               .arg(text->size())
                               .arg(panels::kTitleFieldMaxLength));
    }
    NEED(Container_1_Title()).SetTitle(title);
    NEED(Container_2_SubTitle()).SetSubtitle(subtitle);

    // A saved file holds inches per day and square feet; the panels show
    // the selected unit system. An empty value leaves the panel as it is.
    const bool metric = p_plot_control_ReportingUnits == BasinscopeEnums::ReportingUnits::Metric;
    if (!p_data_FileHeader_New_EER.isEmpty()) {
        double rate = num::WrittenNumber(p_data_FileHeader_New_EER, num::Comma::Decimal);
        if (metric)
            rate = m_util_InchesToCentimeters(rate);
        NEED(Container_3_EstimatedEvapRate()).SetEvaporationRateValue(rate);
    }
    if (!p_data_FileHeader_New_PoolArea.isEmpty()) {
        double area = savedheader::AreaNumber(p_data_FileHeader_New_PoolArea);
        if (metric)
            area = m_util_SquareFeetToSquareMeters(area);
        NEED(Container_4_PoolArea()).SetPoolAreaValue(area);
    }
}

void Window1::m_datafile_ResetAll() {
    p_data_FileLoaded = false;
    p_data_FileHeader_SavedTimeStamp.clear();
    // Released, not just emptied: a small file after a large one must not
    // keep the large one's arrays. The graph's own copies go with its traces.
    Release(p_data_PointNumbers_LUnits);
    Release(p_data_MarkNumbers_LUnits);
    p_data_TimeStamps_Strings.clear();
    Release(p_data_Values);
    Release(p_data_Seconds);
    Release(p_pub_plotData_X_Minutes);
    Release(p_pub_plotData_Y_LeakValues_InTargetUnits);
    Release(p_plotData_BestFit);
    Release(p_plotData_TranslatedBestFit);
    Release(p_pub_plotData_ZeroAxisYValue);
    p_data_file_InputFile.clear();
    p_data_file_LastLineUnended = false;
    p_pub_data_TotalSeconds = 0;
    for (LeastSquaresRegression* fit : {p_bestFit_US.get(), p_bestFit_Metric.get()}) {
        if (fit)
            fit->m_pub_Reset();
    }
    if (FigureWidget* f = Figure1()) {
        f->figure().Initialize(-1);  // no graph
        f->figure().Redraw();
    }
    p_DataPlotted = false;
#if defined(__GLIBC__)
    // The allocator keeps freed heap pages for reuse; whether they go back to
    // the system would otherwise depend on what happens to lie above them.
    malloc_trim(0);
#endif
}

void Window1::m_datafile_ShowNothingLoaded(double rateBefore, double areaBefore) {
    // The failed file's reader never held a test: it goes without an unload.
    p_pub_InputFile.reset();
    // What the failed load had built goes as a previous test would, and the
    // panels, Save and Export are disabled with it. The hub ignores the
    // notices of the fields cleared below.
    m_datafile_DropPreviousTest();
    // Then the failed file itself is forgotten: its name and date, the texts
    // it put in the fields and the table it showed; the rate and area panels
    // hold again what they held before the load.
    p_pub_InputFileName.clear();
    p_pub_InputFileCreationDateTime.clear();
    if (Proto_Container_1_Title* title = Container_1_Title())
        title->SetTitle(QString());
    if (Proto_Container_2_SubTitle* subtitle = Container_2_SubTitle())
        subtitle->SetSubtitle(QString());
    if (Proto_Container_3_EstimatedEvapRate* rate = Container_3_EstimatedEvapRate())
        rate->SetEvaporationRateValue(rateBefore);
    if (Proto_Container_4_PoolArea* area = Container_4_PoolArea())
        area->SetPoolAreaValue(areaBefore);
    if (QTextBrowser* table = HTMLViewer1())
        table->clear();
}

// ---------------------------------------------------------------- saving

void Window1::button_SaveDataFile_Action() {
    LastResort::run([&] {
        // The button is enabled only while a file's lines are kept; the handler can
        // still be reached from code with nothing loaded.
        if (p_data_file_InputFile.empty()) {
            DiagLog::write(QStringLiteral("button_SaveDataFile_Action:  nothing to save, no data file is loaded"));
            return;
        }
        m_datafile_TakeHeaderFromPanels();

        const std::optional<QString> chosen =
            FileDialogs::current().saveFile(QStringLiteral("CreateExample.txt"), QString());
        if (!chosen || chosen->isEmpty())
            return;
        const QString path = *chosen;

        const savedfile::Built built = savedfile::Build({p_data_FileHeader_New_Title, p_data_FileHeader_New_SubTitle,
                                                         p_data_FileHeader_New_EER, p_data_FileHeader_New_PoolArea},
                                                        p_data_file_InputFile, p_data_file_LastLineUnended);
        // Written to a fresh file and renamed over the destination only when
        // everything reached the disk: a failure leaves the old file as it was.
        QString why = built.refusal;
        if (!why.isEmpty() || !AtomicWrite::WriteFile(path, built.bytes, why))
            Failure::Report({.where = QStringLiteral("button_SaveDataFile_Action:  save failed"),
                             .what = QStringLiteral("The data file could not be saved."),
                             .file = path,
                             .why = why});
    });
}

void Window1::m_datafile_TakeHeaderFromPanels() {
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
}
