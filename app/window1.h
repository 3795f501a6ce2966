#pragma once
// The program's one main window. The class is declared here once; its members
// are defined in the folder of the area that owns them:
//   app/     the shell, layout, lifecycle, load, save, notification hub, unit switch
//   data/    the unit conversions and the NUL filter (thin statics over data/ functions)
//   report/  graph series, plotting, rate table, table-text records, HTML
//   pdf/     the two report builders
// Each area keeps to its own section below.
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/basinscope_enums.h"

class TextDataFile;
class LeastSquaresRegression;
struct TableStrings_2_Col;
struct TableStrings_4_Col;

class Window1 : public QMainWindow {
    Q_OBJECT

public:
    // ===================================================================
    // Shell: single instance, lifecycle, controls (app/)
    // ===================================================================
    // The open main window, or nullptr when none exists (never creates one).
    static Window1* instance();

    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    // ===================================================================
    // Unit conversions and text filter (data/)
    // ===================================================================

    // ===================================================================
    // Report view (report/)
    // ===================================================================

    // ===================================================================
    // Notification hub and unit switching (app/)
    // ===================================================================

    // ===================================================================
    // Load and save of the data file (app/)
    // ===================================================================

    // ===================================================================
    // PDF report (pdf/)
    // ===================================================================

    // ===================================================================
    // Fields of the main window (the loaded file and the load state)
    // ===================================================================
    bool p_pub_InputFile_IsLoading = false;
    bool p_data_FileLoaded = false;
    std::shared_ptr<TextDataFile> p_pub_InputFile;
    QString p_pub_InputFileName;
    QString p_pub_InputFileCreationDateTime;
    std::vector<QString> p_data_file_InputFile;
    QString p_data_FileHeader_Title;
    QString p_data_FileHeader_SaveSet;
    QString p_data_FileHeader_SavedTimeStamp;
    QString p_data_FileHeader_New_Title;
    QString p_data_FileHeader_New_SubTitle;
    QString p_data_FileHeader_New_EER;
    QString p_data_FileHeader_New_PoolArea;
    std::vector<std::int64_t> p_data_PointNumbers_LUnits;
    std::vector<std::int64_t> p_data_MarkNumbers_LUnits;
    std::vector<QString> p_data_TimeStamps_Strings;
    std::vector<double> p_data_Values;
    std::shared_ptr<LeastSquaresRegression> p_bestFit_US;
    std::shared_ptr<LeastSquaresRegression> p_bestFit_Metric;
    std::shared_ptr<TableStrings_2_Col> p_table_data_Current_2_Column_Table_Contents;
    std::shared_ptr<TableStrings_4_Col> p_table_data_Current_4_Column_Table_Contents;
    bool p_ShowAllPoints = true;

private:
    static Window1* sInstance;
};
