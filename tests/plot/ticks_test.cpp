// Automatic limits, ticks and tick labels on linear and logarithmic axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/figure.h"
#include "plot/graph.h"
#include "plot/trace.h"

using namespace plot;

namespace {

// Each case builds a new Fixture, so limits, ticks and labels left by one case cannot reach the
// next. Graph(0) is taken only after Initialize has run on the new figure.
struct Fixture {
    std::shared_ptr<Figure> fig = Figure::Create();
    std::shared_ptr<Graph> g;
    Fixture() {
        fig->Initialize();
        g = fig->Graph(0);
    }
};

// Turns UTF-8 literals into a QStringList, so expected labels compare with XTickLabel by plain
// list equality and a failure prints both lists.
QStringList Labels(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

}  // namespace

// With no traces, both axes are expected to fall back to -1..1 with eleven ticks.
TEST(AutoFit, EmptyGraphs) {
    Fixture f;
    EXPECT_EQ(f.g->Limits(), (std::vector<double>{-1, 1, -1, 1}));
    const auto& ticks = f.g->XTick();
    ASSERT_EQ(ticks.size(), 11u);
    // The expectation is built as k * 2 / 10 - 1 and compared exactly, so each tick must be
    // bit-identical to that expression. For k = 5 it is 10 / 10 - 1, exactly 0.
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(ticks[k], k * 2.0 / 10 - 1) << k;
    EXPECT_EQ(ticks[5], 0.0);
    // 40 minor ticks is four for each of the ten intervals between the eleven major ticks.
    EXPECT_EQ(f.g->XMinorTick.size(), 40u);
    EXPECT_EQ(f.g->XTickLabel, Labels({"-1", "-0.8", "-0.6", "-0.4", "-0.2", "0", "0.2", "0.4", "0.6", "0.8", "1"}));

    // Switching an empty X axis to log scale (type 1) is expected to refit to the single decade
    // 1..10, with one tick and one label per integer.
    f.g->XScaleType(1);
    EXPECT_DOUBLE_EQ(f.g->MinX(), 1);
    EXPECT_DOUBLE_EQ(f.g->MaxX(), 10);
    EXPECT_EQ(f.g->XTick(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(f.g->XTickLabel, Labels({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

// In every row the expected spacing is (max - min) / 10, matching eleven ticks. For example,
// 0..1437 widens to 0..1500, giving a spacing of 150. The single value 5 widens to 4..6, giving
// 0.2. In the last row the first value, 240, is listed before the smaller ones, yet the limits
// still come out as 0..240.
TEST(AutoFit, LinearLimitsFromData) {
    struct Case {
        std::vector<double> data;
        double min, max, spacing;
    };
    const Case cases[] = {
        {{5}, 4, 6, 0.2},
        {{0, 1437}, 0, 1500, 150},
        {{0, 1600}, 0, 1600, 160},
        {{-3.2, 7.9}, -4, 8, 1.2},
        {{0.12, 0.46}, 0.1, 0.5, 0.04},
        // 0.3 / 0.1 is 2.9999999999999996: the residue is part of the result.
        {{0.3, 0.9}, 0.2, 0.9, 0.07},
        {{240, 0.5, 120}, 0, 240, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.data));
        Fixture f;
        // Y is all zeros, so only the X data decides what each row checks.
        f.g->Plot(c.data, std::vector<double>(c.data.size(), 0.0), "");
        EXPECT_DOUBLE_EQ(f.g->MinX(), c.min);
        EXPECT_DOUBLE_EQ(f.g->MaxX(), c.max);
        ASSERT_EQ(f.g->XTick().size(), 11u);
        // The std::int64_t argument reads a single tick by index. The difference between the first
        // two ticks is compared within 1e-12, because spacings such as 0.07 or 1.2 are not exact
        // in binary.
        EXPECT_NEAR(f.g->XTick(std::int64_t{1}) - f.g->XTick(std::int64_t{0}), c.spacing, 1e-12);
        EXPECT_EQ(f.g->XMinorTick.size(), 40u);
        EXPECT_EQ(f.g->XTickLabel.size(), 11);
    }
}

TEST(AutoFit, LogarithmicLimitsFromData) {
    struct Case {
        std::vector<double> data;
        double min, max;
        std::size_t ticks;
    };
    const Case cases[] = {
        {{0.5, 50}, 0.1, 100, 28},
        {{-5, -1}, 1, 10, 10},
        {{5, 5}, 1, 100, 19},
        // Log10(1000) is 2.9999999999999996, so 1000 floors to the decade below.
        {{1000, 5000}, 100, 10000, 19},
        {{1e6, 3.2e6}, 1e5, 1e7, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.data));
        Fixture f;
        // The scale is set before Plot so that the fit runs on a log axis. Data at or below zero,
        // such as the -5..-1 row, is expected to give 1..10.
        f.g->XScaleType(1);
        f.g->Plot(c.data, std::vector<double>(c.data.size(), 1.0), "");
        EXPECT_DOUBLE_EQ(f.g->MinX(), c.min);
        EXPECT_DOUBLE_EQ(f.g->MaxX(), c.max);
        EXPECT_EQ(f.g->XTick().size(), c.ticks);
        // The lowest tick sits exactly on the fitted lower limit, which is a decade.
        EXPECT_DOUBLE_EQ(f.g->XTick().front(), c.min);
    }
}

// The 0.1..100 axis carries 28 ticks. Of those, only the four decade ticks are expected to keep a
// text, and the rest are empty strings.
TEST(AutoFit, CrowdedLogAxisLabelsOnlyDecades) {
    Fixture f;
    f.g->XScaleType(1);
    f.g->Plot({0.5, 50}, {1, 1}, "");
    const QStringList& labels = f.g->XTickLabel;
    ASSERT_EQ(labels.size(), 28);
    QStringList nonEmpty;
    for (const QString& l : labels) {
        if (!l.isEmpty()) nonEmpty << l;
    }
    EXPECT_EQ(nonEmpty, Labels({"0.1", "1", "10", "100"}));
}

// The same limits are expected to give different ticks and label counts on X and on Y, so each row
// names its axis. The other axis always gets 1..10, which is valid on a log scale.
TEST(AutoTick, LogarithmicTicksForGivenLimits) {
    struct Case {
        bool xAxis;
        double min, max;
        std::vector<double> ticks;
        int labelled;  // labels that are not empty
    };
    const Case cases[] = {
        {true, 1, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}, 11},
        {true, 1, 30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30}, 2},
        {false, 1, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
        {false, 1, 30, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
        {true, 9.5, 10, {10}, 1},
        {false, 5, 200, {10, 20, 30, 40, 50, 60, 70, 80, 90}, 9},
        {true, 5, 200, {5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.xAxis ? "X " : "Y ") << c.min << ".." << c.max);
        Fixture f;
        f.g->XScaleType(1);
        f.g->YScaleType(1);
        if (c.xAxis) {
            // The argument order of SetLimits is min X, max X, min Y, max Y.
            f.g->SetLimits(c.min, c.max, 1, 10);
        } else {
            f.g->SetLimits(1, 10, c.min, c.max);
        }
        const auto& ticks = c.xAxis ? f.g->XTick() : f.g->YTick();
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_DOUBLE_EQ(ticks[i], c.ticks[i]) << i;
        int labelled = 0;
        // Counts the labels that are not empty, since crowded log axes blank most of them.
        for (const QString& l : c.xAxis ? f.g->XTickLabel : f.g->YTickLabel) labelled += l.isEmpty() ? 0 : 1;
        EXPECT_EQ(labelled, c.labelled);
    }
}

TEST(AutoTick, TenthDecadeQuirks) {
    // Log10(0.1) is -0.9999999999999998: on X its ceiling reaches 0.1 inside
    // the decade loop and the decade test appends it once more.
    Fixture f;
    f.g->XScaleType(1);
    f.g->YScaleType(1);
    f.g->SetLimits(0.01, 0.1, 0.01, 0.1);
    const auto& x = f.g->XTick();
    // Eleven ticks are 0.01 through 0.09, then 0.1 at index 9 and again at index 10.
    ASSERT_EQ(x.size(), 11u);
    EXPECT_DOUBLE_EQ(x[9], 0.1);
    EXPECT_DOUBLE_EQ(x[10], 0.1);
    const auto& y = f.g->YTick();
    // On Y the same limits give ten ticks, with 0.1 appearing only once, as the last.
    ASSERT_EQ(y.size(), 10u);
    EXPECT_DOUBLE_EQ(y.front(), 0.01);
    EXPECT_DOUBLE_EQ(y.back(), 0.1);
}

// MinX equal to MaxX leaves no range to divide. AutoTickX is then expected to empty XTick but
// leave the earlier labels and minor ticks as they were.
TEST(AutoTick, RangesWithoutTicksEmptyTheListAndKeepTheLabels) {
    Fixture f;
    f.g->Plot({0, 10}, {0, 10}, "");
    // Copies are taken before the limits change, so they hold the labels and minor ticks of the
    // 0..10 fit.
    const QStringList oldLabels = f.g->XTickLabel;
    const auto oldMinor = f.g->XMinorTick;
    f.g->MinX(5);
    f.g->MaxX(5);
    f.g->AutoTickX();
    EXPECT_TRUE(f.g->XTick().empty());
    EXPECT_EQ(f.g->XTickLabel, oldLabels);
    EXPECT_EQ(f.g->XMinorTick, oldMinor);

    // Limits that are not finite numbers give no ticks and never loop.
    const double inf = std::numeric_limits<double>::infinity();
    f.g->XScaleType(1);
    // An infinite upper limit on X and an infinite lower limit on Y must each return with an empty
    // tick list.
    f.g->SetLimits(1, inf, -inf, 1);
    EXPECT_TRUE(f.g->XTick().empty());
    EXPECT_TRUE(f.g->YTick().empty());

    // On a log axis the tick part may replace a lower limit at or below 0.
    Fixture h;
    h.g->XScaleType(1);
    h.g->Plot({3, 40}, {1, 1}, "");
    h.g->SetLimits(-5, 100, 1, 10);
    // The lower limit -5 is invalid on a log axis. It is expected to end at 3, the smallest X
    // plotted, and the first tick sits on it.
    EXPECT_DOUBLE_EQ(h.g->MinX(), 3);
    EXPECT_DOUBLE_EQ(h.g->XTick().front(), 3);
}

TEST(AutoFit, HiddenEmptyAndNonFiniteData) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // A hidden trace still widens the limits.
    Fixture hidden;
    hidden.g->Plot({0, 10}, {0, 1}, "");
    // The first trace is hidden before the second Plot refits the limits, yet its X value 10 still
    // sets MaxX.
    hidden.g->Trace(0)->Visible = false;
    hidden.g->Plot({0, 1}, {0, 1}, "");
    EXPECT_DOUBLE_EQ(hidden.g->MaxX(), 10);

    // An empty first trace: the limits come from the first value of any trace.
    Fixture empty;
    // A trace with no points leaves the default -1..1 limits. The next trace's first value then
    // seeds the fit, giving 0..240 and 0..12.
    empty.g->Plot({}, {}, "");
    EXPECT_EQ(empty.g->Limits(), (std::vector<double>{-1, 1, -1, 1}));
    empty.g->Plot({0, 240}, {0, 12}, "");
    EXPECT_EQ(empty.g->Limits(), (std::vector<double>{0, 240, 0, 12}));

    // Infinite and NaN values are skipped, also as the seed.
    Fixture odd;
    // X skips NaN and infinity, so it seeds at 2 and ends at 8. Y skips -infinity and NaN, giving
    // 1..3.
    odd.g->Plot({nan, 2, inf, 8}, {-inf, 1, nan, 3}, "");
    EXPECT_EQ(odd.g->Limits(), (std::vector<double>{2, 8, 1, 3}));

    // Nothing finite at all: as a graph without traces.
    Fixture none;
    none.g->Plot({nan, inf}, {nan, nan}, "");
    EXPECT_EQ(none.g->Limits(), (std::vector<double>{-1, 1, -1, 1}));
}

TEST(AutoTick, LabelTextsAndFormats) {
    Fixture f;
    // X -0.3..0.7 gives a spacing of 0.1, so index 1 is -0.2 and index 3 is 0. Y 0..1.5e6 gives
    // 150000 per step, and labels are expected in plain digits, not exponent form.
    f.g->SetLimits(-0.3, 0.7, 0, 1.5e6);
    EXPECT_EQ(f.g->XTickLabel.at(3), "0");
    EXPECT_EQ(f.g->XTickLabel.at(1), "-0.2");
    EXPECT_EQ(f.g->YTickLabel.at(10), "1500000");
    EXPECT_EQ(f.g->YTickLabel.at(1), "150000");

    // Floating residues of the tick arithmetic never reach the label texts.
    const double ranges[][2] = {{-0.6, 0.9}, {-0.7, 0.3}, {-0.03, 0.07}, {-4, 8}, {-0.9, 1.1}};
    for (const auto& r : ranges) {
        f.g->SetLimits(r[0], r[1], 0, 1);
        for (std::size_t i = 0; i < f.g->XTick().size(); ++i) {
            const QString& label = f.g->XTickLabel.at(static_cast<qsizetype>(i));
            EXPECT_LE(label.size(), 6) << label.toStdString();
            if (std::fabs(f.g->XTick()[i]) < 1e-12) {
                EXPECT_EQ(label, "0");
            }
        }
    }

    // With the format "#.00", setting the ticks is expected to relabel them: 0.125 shows as ".13"
    // with no leading zero, and 2 shows as "2.00".
    f.g->XTickLabelFormat = "#.00";
    f.g->XTick(std::vector<double>{0.125, 2});
    EXPECT_EQ(f.g->XTickLabel, Labels({".13", "2.00"}));
}
