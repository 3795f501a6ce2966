#pragma once
// The program's one main window. The class is declared here once; its members
// are defined in the folder of the area that owns them:
//   app/     the shell, layout, lifecycle, load, save, notification hub, unit
//            switch, and the unit conversions and NUL filter (thin statics in
//            app/window1_util.cpp over the free functions of data/units.h)
//   report/  graph series, plotting, rate table, table-text records, HTML
//   pdf/     the two report builders
// Each area keeps to its own section below.
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/basinscope_enums.h"
#include "platform/text_list.h"

class TextDataFile;
class LeastSquaresRegression;
struct HeaderData;
struct TableStrings_2_Col;
struct TableStrings_4_Col;
class FigureWidget;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QTimer;
class QAction;
class QCloseEvent;
class QMenu;
class QPainter;
class Proto_Container_1_Title;
class Proto_Container_2_SubTitle;
class Proto_Container_3_EstimatedEvapRate;
class Proto_Container_4_PoolArea;
class Proto_Container_5_ReportRates;
class Proto_Container_6_UnitSystem;
class Proto_Container_7_AllData;

class Window1 : public QMainWindow {
    Q_OBJECT

public:
    // ===================================================================
    // Shell: single instance, lifecycle, controls (app/)
    // ===================================================================
    // The open main window, or nullptr when none exists (never creates one).
    static Window1* instance();
    // The single-instance accessor: the open main window, or a new one,
    // built with its controls and opened, when none exists.
    static Window1* Get();

    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    // Control accessors: the window's control of that name (objectName).
    QSplitter* WindowSplitter1() const;
    QSplitter* WindowSplitter2() const;
    QWidget* Line1() const;
    FigureWidget* Figure1() const;
    QTextBrowser* HTMLViewer1() const;
    QTimer* Timer1() const;
    QPushButton* button_LoadDataFile() const;
    QPushButton* button_ExportPDF() const;
    QPushButton* button_SaveDataFile() const;
    QPushButton* button_Test() const;
    Proto_Container_1_Title* Container_1_Title() const;
    Proto_Container_2_SubTitle* Container_2_SubTitle() const;
    Proto_Container_3_EstimatedEvapRate* Container_3_EstimatedEvapRate() const;
    Proto_Container_4_PoolArea* Container_4_PoolArea() const;
    Proto_Container_5_ReportRates* Container_5_ReportRates() const;
    Proto_Container_6_UnitSystem* Container_6_UnitSystem() const;
    Proto_Container_7_AllData* Container_7_AllData() const;

    void Event_Open();
    void Event_Close();
    void m_misc_InitProperties();
    void m_ui_EnableWidgets(bool enable);

    // Menu-item accessors: the item of that name on the window's menu bar
    // (nullptr when the window shows no such item).
    QMenu* FileMenu() const;
    QAction* FileAboutBasinscope(std::int64_t index) const;
    QAction* FileQuit() const;
    QMenu* EditMenu() const;
    QAction* EditUndo() const;
    QAction* EditSeparator1() const;
    QAction* EditCut() const;
    QAction* EditCopy() const;
    QAction* EditPaste() const;
    QAction* EditClear() const;
    QAction* EditSeparator2() const;
    QAction* EditSelectAll() const;
    QMenu* HelpMenu() const;
    QAction* HelpManual() const;

    // Building the window (app/window1_layout.cpp): run once by the constructor.
    void Layout();
    void CreateControls();
    void _CreateControls0();
    // The controls' opening steps, in creation order; run once by Get().
    void m_ui_OpenControls();

    // Handlers of the controls (app/window1_layout.cpp, Timer1_Action in app/window1.cpp).
    void WindowSplitter2_Open();
    void WindowSplitter2_Paint(QPainter& g, double w, double h);
    void WindowSplitter1_Open();
    void WindowSplitter1_Paint(QPainter& g, double w, double h);
    bool WindowSplitter1_MouseDown(int x, int y);
    void HTMLViewer1_Open();
    void Timer1_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

public:
    // ===================================================================
    // Unit conversions and text filter (app/window1_util.cpp)
    // ===================================================================
    // Thin statics over the free functions of data/units.h, which the data
    // core calls itself, so that it needs no window.
    static double m_util_CentimetersToInches(double x);
    static double m_util_InchesToCentimeters(double x);
    static double m_util_SquareFeetToSquareMeters(double x);
    static double m_util_SquareMetersToSquareFeet(double x);
    static double m_util_GallonsToLiters(double x);
    static double m_util_InchesToGallons(double x);
    static QString m_util_FilterString(const QString& text);

    // ===================================================================
    // Report view (report/)
    // ===================================================================
    void m_graphPlot_PrepareAll();
    void m_graphplot_PlotData();
    virtual void m_plot_Invalidate();
    virtual void m_table_UpdateInputValues();
    virtual void m_table_Invalidate(const QString& reason);

    // Computed properties: getter and setter of one name.
    BasinscopeEnums::RatePeriods cp_ui_radiobutton_ReportRates() const;
    void cp_ui_radiobutton_ReportRates(BasinscopeEnums::RatePeriods value);
    BasinscopeEnums::ReportingUnits cp_ui_radiobutton_UnitSystem() const;
    void cp_ui_radiobutton_UnitSystem(BasinscopeEnums::ReportingUnits value);
    bool cp_ui_checkbox_Points() const;
    void cp_ui_checkbox_Points(bool value);
    bool cp_ui_checkbox_BestFit() const;
    void cp_ui_checkbox_BestFit(bool value);
    bool cp_ui_checkbox_TranslateIntercept() const;
    void cp_ui_checkbox_TranslateIntercept(bool value);
    QString cp_ui_textfield_EvaporationRate() const;
    void cp_ui_textfield_EvaporationRate(const QString& value);
    // Last index common to the X and Y plot arrays (logs a length mismatch).
    std::int64_t cp_data_LastIndex() const;
    void cp_data_LastIndex(std::int64_t value);

    // Graph series preparation (report/window1_series.cpp).
    void m_graphPlot_PrepareSecondsData(const macroman::TextList& timeStamps, std::vector<double>& seconds);
    void m_graphplot_Prepare_US();
    void m_graphplot_Prepare_Metric();
    void m_graphplot_PrepareTimeData(const macroman::TextList& timeStamps, std::vector<double>& minutes);
    void m_graphplot_PrepareLeakData(const std::vector<double>& readings, std::vector<double>& leakValues,
                                     double scale);
    void m_graphPlot_PrepareEstimatedEvaporationRateData(double factor);
    void m_graphPlot_PrepareZeroAxis();
    void m_graphplot_ConvertValues(const std::vector<double>& source, std::vector<double>& destination,
                                   double scale);
    void m_graphplot_PrepareLeakData_BasinskopeUnits(const macroman::TextList& timeStamps,
                                                     std::vector<double>& minutes,
                                                     std::vector<double>& leakValues, double scale);

    // Rate table (report/window1_table.cpp).
    void m_table_RecalculateAllTableValues(const QString& reason);
    void m_table_PrepareData();
    void m_table_PrepareUnits();
    void m_table_UpdateTable();
    void m_table_UpdateDaysUS();
    void m_table_UpdateHoursUS();
    void m_table_UpdateBothUS();
    void m_table_UpdateDaysMetric();
    void m_table_UpdateHoursMetric();
    void m_table_UpdateBothMetric();
    static void m_table_data_Copy2ColumnTable(const TableStrings_2_Col& source, TableStrings_2_Col& destination);
    static void m_table_data_Copy4ColumnTable(const TableStrings_4_Col& source, TableStrings_4_Col& destination);
    // Show a filled record as HTML in HTMLViewer1.
    void m_table_Update_2_Col_Table(const TableStrings_2_Col& table);
    void m_table_Update_4_Col_Table(const TableStrings_4_Col& table);
    // The viewer's base location: one temporary file per window, made on first
    // use and removed with the window.
    QString m_table_HtmlBaseLocation();

    BasinscopeEnums::RatePeriods p_plot_control_RatePeriods = BasinscopeEnums::RatePeriods::Days;
    BasinscopeEnums::ReportingUnits p_plot_control_ReportingUnits = BasinscopeEnums::ReportingUnits::US_Standard;
    bool p_plot_control_AllData_Points = true;
    bool p_plot_control_AllData_BestFit = false;
    bool p_plot_control_AllData_TranslateIntercept = false;
    QString p_plot_textfield_EvaporationRate;
    std::int64_t mp_data_LastIndex = 0;
    double p_table_data_input_US_EER = 0;
    double p_table_data_input_US_Area = 0;
    double p_table_data_input_US_TWL = 0;
    double p_table_data_input_Metric_EER = 0;
    double p_table_data_input_Metric_Area = 0;
    bool p_DataPlotted = false;
    std::vector<double> p_data_Seconds;
    std::vector<double> p_pub_plotData_X_Minutes;
    std::vector<double> p_pub_plotData_Y_LeakValues_InTargetUnits;
    std::vector<double> p_plotData_BestFit;
    std::vector<double> p_plotData_TranslatedBestFit;
    std::vector<double> p_plotData_EstimatedEvaporationRateX;
    std::vector<double> p_plotData_EstimatedEvaporationRateY;
    std::vector<double> p_pub_plotData_ZeroAxisYValue;

    // The 24 rate-table values, computed from the three U.S. inputs.
    // Abbreviations in these names, in the table inputs' above and in the table:
    //   IPD, IPH  inches per day, per hour       (U.S. level loss)
    //   GPD, GPH  gallons per day, per hour      (U.S. volume loss)
    //   CPD, CPH  centimetres per day, per hour  (metric level loss)
    //   LPD, LPH  litres per day, per hour       (metric volume loss)
    //   TWL       total water loss, the fitted loss of level (the unit's reading)
    //   EER       estimated evaporation rate, the panel's value
    //   EstimatedLeak  TWL minus EER
    //   US, Metric     U.S. customary or metric units; 1 to 4 number the
    //                  four units of each system in the order above
    double p_table_data_US_1_IPD_TWL = 0;
    double p_table_data_US_1_IPD_EER = 0;
    double p_table_data_US_1_IPD_EstimatedLeak = 0;
    double p_table_data_US_2_IPH_TWL = 0;
    double p_table_data_US_2_IPH_EER = 0;
    double p_table_data_US_2_IPH_EstimatedLeak = 0;
    double p_table_data_US_3_GPD_TWL = 0;
    double p_table_data_US_3_GPD_EER = 0;
    double p_table_data_US_3_GPD_EstimatedLeak = 0;
    double p_table_data_US_4_GPH_TWL = 0;
    double p_table_data_US_4_GPH_EER = 0;
    double p_table_data_US_4_GPH_EstimatedLeak = 0;
    double p_table_data_Metric_1_CPD_TWL = 0;
    double p_table_data_Metric_1_CPD_EER = 0;
    double p_table_data_Metric_1_CPD_EstimatedLeak = 0;
    double p_table_data_Metric_2_CPH_TWL = 0;
    double p_table_data_Metric_2_CPH_EER = 0;
    double p_table_data_Metric_2_CPH_EstimatedLeak = 0;
    double p_table_data_Metric_3_LPD_TWL = 0;
    double p_table_data_Metric_3_LPD_EER = 0;
    double p_table_data_Metric_3_LPD_EstimatedLeak = 0;
    double p_table_data_Metric_4_LPH_TWL = 0;
    double p_table_data_Metric_4_LPH_EER = 0;
    double p_table_data_Metric_4_LPH_EstimatedLeak = 0;
    double p_table_data_input_Metric_TWL = 0;

    // Elapsed seconds of the last sample (minutes * 60 + seconds).
    double p_pub_data_TotalSeconds = 0;

    // ===================================================================
    // Notification hub and unit switching (app/)
    // ===================================================================
    virtual void m_pub_misc_NotificationCenter(BasinscopeEnums::Notification kind, const QString& text);
    virtual void m_misc_HandleUnitsChange(BasinscopeEnums::ReportingUnits newUnits);

    // ===================================================================
    // Load and save of the data file (app/window1_datafile.cpp)
    // ===================================================================
    // The load, in its steps. The file is chosen and read whole before
    // anything of the test on screen changes: a cancelled dialog, a file that
    // is gone, a pipe or a file too large is told to the user (or, cancelled,
    // not) and leaves the loaded test shown, usable and saveable. Only then
    // is the previous test dropped (the point of no return); whatever fails
    // after it is undone to one clean state, nothing loaded and nothing shown.
    void button_LoadDataFile_Action();
    // From the point of no return on: the chosen file's bytes become the test
    // on screen (reader, header, columns, panels, graph, table, buttons).
    // Choosing the file and reading it are not this member's part but
    // m_datafile_ChooseAndRead's, which runs before it and hands it the bytes.
    void m_datafile_LoadFromFile(const QString& path, QByteArray bytes);
    void m_datafile_ResetAll();
    // The save: the panels' values, in inches per day and square feet, on top
    // of the kept lines, written whole or not at all.
    void button_SaveDataFile_Action();

private:
    // Asks for a file and reads it; false when none was chosen or it was
    // refused (the user has been told why). Changes nothing of the window.
    bool m_datafile_ChooseAndRead(QString& path, QByteArray& bytes);
    // The point of no return: the previous test goes (its reader unloaded and
    // released, its data reset, the 24 table values at 0, nothing enabled).
    void m_datafile_DropPreviousTest();
    // The header's fields into the window: fallbacks to the unit's own
    // lines, the date without "Saved: ", the table records' header texts.
    void m_datafile_TakeHeader(HeaderData& header);
    // The panels' values from the header: title, subtitle, and the rate and
    // area a saved file carries, in the unit system shown.
    void m_datafile_FillPanelsFromHeader();
    // What a load that failed after the point of no return leaves: the
    // dropping of the previous test (so nothing is loaded or enabled), then
    // the failed file forgotten, nothing of it shown; the rate and area
    // panels hold again what they held before the load.
    void m_datafile_ShowNothingLoaded(double rateBefore, double areaBefore);
    // The header fields a save writes, from the panels, in the file's units.
    void m_datafile_TakeHeaderFromPanels();

public:
    // ===================================================================
    // Export dispatch, diagnostics (app/window1_export.cpp) and the
    // PDF report builders (pdf/)
    // ===================================================================
    void button_ExportPDF_Action();
    void button_Test_Action();
    void m_table_Create_2_column_PDF();
    void m_table_Create_4_column_PDF();
    // Diagnostic and spare methods: nothing in the running program calls them.
    static QString m_misc_AlignDecimals(const QString& text, std::int64_t column);
    void m__DEBUG_dumpData();
    void m__DEBUG_dumpTableInputValues();
    void m__DEBUG_misc_Test();
    double m__NOT_USED_table_WaterLoss();

private:
    // Never called, and never to be fed outside input: it falls back to the
    // name taken as a path.
    QString GetFileAtRoot(const QString& name) const;

public:

    // ===================================================================
    // Fields of the main window (the loaded file and the load state)
    // ===================================================================
    bool p_pub_InputFile_IsLoading = false;
    bool p_data_FileLoaded = false;
    std::shared_ptr<TextDataFile> p_pub_InputFile;
    QString p_pub_InputFileName;
    QString p_pub_InputFileCreationDateTime;
    // Every line of the loaded file, header included, as read.
    macroman::TextList p_data_file_InputFile;
    // True when the file's last line had no line end and the save writes it
    // as read, without one: a line the load told as cut short, or padding.
    bool p_data_file_LastLineUnended = false;
    QString p_data_FileHeader_Title;
    QString p_data_FileHeader_SaveSet;
    QString p_data_FileHeader_SavedTimeStamp;
    QString p_data_FileHeader_New_Title;
    QString p_data_FileHeader_New_SubTitle;
    QString p_data_FileHeader_New_EER;
    QString p_data_FileHeader_New_PoolArea;
    std::vector<std::int64_t> p_data_PointNumbers_LUnits;
    std::vector<std::int64_t> p_data_MarkNumbers_LUnits;
    macroman::TextList p_data_TimeStamps_Strings;
    std::vector<double> p_data_Values;
    std::shared_ptr<LeastSquaresRegression> p_bestFit_US;
    std::shared_ptr<LeastSquaresRegression> p_bestFit_Metric;
    std::shared_ptr<TableStrings_2_Col> p_table_data_Current_2_Column_Table_Contents;
    std::shared_ptr<TableStrings_4_Col> p_table_data_Current_4_Column_Table_Contents;
    bool p_ShowAllPoints = true;

private:
    static Window1* sInstance;
};
