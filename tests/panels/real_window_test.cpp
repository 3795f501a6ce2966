// The panels, the hub and the unit switch in the real, opened main window
// with a data file loaded: what the system log shows, and which inputs the
// rate table ends up with.
#include <QPointer>

#include <functional>
#include <string>

#include "panel_fixture.h"
#include "platform/file_dialogs.h"

using namespace paneltest;

namespace {

// The table rebuilds and the unit switch's own line, in log order.
QStringList TableTrace() {
    QStringList out;
    for (const QString& line : DiagLog::lines())
        if (line.startsWith(QLatin1String("m_table_Invalidate:")) ||
            line.startsWith(QLatin1String("m_table_RecalculateAllTableValues:")) ||
            line.startsWith(QLatin1String("Area (US)")))
            out << line;
    DiagLog::clear();
    return out;
}

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Alerts::setCurrent(&alerts);
        FileDialogs::setCurrent(&dialogs);
        window = Window1::Get();
        dialogs.answers.push_back(QStringLiteral(BASINSCOPE_TEST_DATA "/datafile_device_lf.txt"));
        window->button_LoadDataFile_Action();
        ASSERT_TRUE(window->p_data_FileLoaded);
        DiagLog::clear();
    }
    void TearDown() override {
        EXPECT_TRUE(alerts.shown.isEmpty()) << alerts.shown.join(QLatin1Char('\n')).toStdString();
        delete window.data();
        FileDialogs::setCurrent(nullptr);
        Alerts::setCurrent(nullptr);
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10)); }

    RecordingAlerts alerts;
    ScriptedFileDialogs dialogs;
    QPointer<Window1> window;
};

}  // namespace

TEST_F(RealWindowTest, SwitchingUnitsRebuildsTheTableTwiceInTheOrderOfTheNestedNotices) {
    auto* units = window->Container_6_UnitSystem();
    Click(units->RadioButton1(1));
    EXPECT_EQ(TableTrace(), QStringList({
                                "m_table_Invalidate:  reason = reporting units changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                                "m_table_Invalidate:  reason = unit system changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                            }));
    // The table that stays was built from the converted values.
    EXPECT_NEAR(window->p_table_data_input_US_EER, 0.1875, 1e-12);
    EXPECT_NEAR(window->p_table_data_input_US_Area, 300, 1e-9);
    EXPECT_DOUBLE_EQ(window->p_table_data_input_Metric_EER, 0.1875 * 2.54);

    // Choosing the system in force does nothing at all.
    Click(units->RadioButton1(1));
    EXPECT_TRUE(TableTrace().isEmpty());

    Click(units->RadioButton1(0));
    EXPECT_EQ(TableTrace(), QStringList({
                                "m_table_Invalidate:  reason = reporting units changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                                "Area (US)      = 300.00",
                                "m_table_Invalidate:  reason = unit system changed",
                                "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate",
                            }));
    EXPECT_EQ(window->Container_3_EstimatedEvapRate()->TextField_EER()->text(), ".1875");
    EXPECT_EQ(window->Container_4_PoolArea()->TextField1()->text(), "300.0");
}

TEST_F(RealWindowTest, TheTableFollowsTheStoredValuesInEitherUnitSystem) {
    auto* area = window->Container_4_PoolArea();
    Click(area->UpDownArrows1()->upButton());
    EXPECT_EQ(TableTrace(), QStringList({"m_table_Invalidate:  reason = pool area changed",
                                         "m_table_RecalculateAllTableValues:  reason = m_table_Invalidate"}));
    EXPECT_EQ(window->p_table_data_input_US_Area, 301);

    Click(window->Container_6_UnitSystem()->RadioButton1(1));
    area->TextField1()->setText(QStringLiteral("30"));
    QTest::keyClick(area->TextField1(), Qt::Key_End);
    EXPECT_NEAR(window->p_table_data_input_US_Area, 30 * 10.764, 1e-9);
    EXPECT_EQ(window->p_table_data_input_Metric_Area, 30);
}

// A fraction typed key by key into either numeric field, in either unit
// system, is stored, shown and taken into the table as typed: the key-up
// after the point or after a zero leaves the text alone, so the next digit
// lands behind it (a key-up that showed "39." as 39 made "39.5" into 395).
TEST_F(RealWindowTest, AFractionTypedKeyByKeyIsStoredShownAndTabledAsTyped) {
    struct Typed {
        const char* keys;
        const char* areaShows;  // the rate field always shows the keys typed
        double value;
    };
    const std::vector<Typed> typed = {
        {"39.5", "39.5", 39.5},    {"0.05", "0.05", 0.05},       {"42.05", "42.05", 42.05},
        {"1.005", "1.005", 1.005}, {"300.25", "300.25", 300.25}, {"12.0", "12.0", 12},
        {".75", "0.75", 0.75},     {"7", "7", 7},
    };
    struct Field {
        const char* label;
        QLineEdit* field;
        std::function<double()> stored;
        std::function<double()> usInput;      // the table's U.S. input
        std::function<double()> metricInput;  // the table's metric input
        double (*toUS)(double);               // metric to U.S.
        bool showsAsRead;                     // a finished number is shown as read
    };
    auto* rate = window->Container_3_EstimatedEvapRate();
    auto* area = window->Container_4_PoolArea();
    const std::vector<Field> fields = {
        {"pool area", area->TextField1(), [=] { return area->GetPoolAreaValue(); },
         [this] { return window->p_table_data_input_US_Area; },
         [this] { return window->p_table_data_input_Metric_Area; }, &Window1::m_util_SquareMetersToSquareFeet, true},
        {"evaporation rate", rate->TextField_EER(), [=] { return rate->GetEvaporationRateValue(); },
         [this] { return window->p_table_data_input_US_EER; }, [this] { return window->p_table_data_input_Metric_EER; },
         &Window1::m_util_CentimetersToInches, false},
    };
    for (const bool metric : {false, true}) {
        Click(window->Container_6_UnitSystem()->RadioButton1(metric ? 1 : 0));
        for (const Field& f : fields) {
            for (const Typed& t : typed) {
                SCOPED_TRACE(std::string(metric ? "metric " : "U.S. ") + f.label + " typed " + t.keys);
                f.field->setFocus();
                QTest::keyClick(f.field, Qt::Key_A, Qt::ControlModifier);
                ASSERT_EQ(f.field->selectedText(), f.field->text());
                QTest::keyClicks(f.field, QString::fromLatin1(t.keys));
                EXPECT_EQ(f.field->text(), f.showsAsRead ? t.areaShows : t.keys);
                EXPECT_EQ(f.stored(), t.value);
                if (metric) {
                    EXPECT_EQ(f.metricInput(), t.value);
                    EXPECT_DOUBLE_EQ(f.usInput(), f.toUS(t.value));
                } else {
                    EXPECT_EQ(f.usInput(), t.value);
                }
            }
        }
    }
}

TEST_F(RealWindowTest, AGraphOptionReplotsWithoutRebuildingTheTable) {
    auto* options = window->Container_7_AllData();
    Click(options->cb_Points());
    EXPECT_FALSE(window->p_ShowAllPoints);
    Click(options->cb_BestFit());
    EXPECT_FALSE(window->p_ShowAllPoints);
    EXPECT_TRUE(TableTrace().isEmpty());
}
