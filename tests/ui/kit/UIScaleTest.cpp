/*
 * Checks the text scale kept under "uiScale" in a settings store: read at the start, held between
 * 0.85 and 1.45, moved in steps, written back and announced to observers. Each test builds its own
 * UIScale over a store in a temporary folder, so the results depend on neither the user's settings
 * nor another test.
 */
#include "platform/SettingsStore.h"
#include "ui/kit/UIScale.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The folder is declared before the store because the store's path is made from it, and members
// are destroyed in reverse, so the store goes before its folder. Both suite names below are
// aliases of this one fixture.
struct StoreFixture : ::testing::Test {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.json"))};
};

using UIScaleStart = StoreFixture;
using UIScaleSteps = StoreFixture;

TEST_F(UIScaleStart, StoredValueIsReadOnceAndClamped)
{
    struct Case {
        std::optional<QVariant> stored;
        double factor;
        QString percent;
        std::optional<QString> preset;
        bool canBigger, canSmaller;
    };
    // 3.0 is cut to 1.45, where there is nothing bigger, and 0.5 rises to 0.85. Text that is no
    // number counts as 1.0. 1.07 lies between the steps and is kept, but has no preset name.
    const std::vector<Case> cases{
        {std::nullopt, 1.0, "100%", QStringLiteral("ปกติ"), true, true},
        {QVariant(3.0), 1.45, "145%", std::nullopt, false, true},
        {QVariant(0.5), 0.85, "85%", std::nullopt, true, false},
        {QVariant(QStringLiteral("big")), 1.0, "100%", QStringLiteral("ปกติ"), true, true},
        {QVariant(1.07), 1.07, "107%", std::nullopt, true, true},
        {QVariant(1.3), 1.3, "130%", QStringLiteral("ใหญ่มาก"), true, true},
    };
    for (const auto& c : cases) {
        // The rows share one store, so the value of the row before must go first.
        store.remove(QStringLiteral("uiScale"));
        if (c.stored)
            store.setValue(QStringLiteral("uiScale"), *c.stored);
        UIScale scale(&store);
        SCOPED_TRACE(c.percent.toStdString());
        EXPECT_DOUBLE_EQ(scale.factor(), c.factor);
        EXPECT_EQ(scale.percentText(), c.percent);
        EXPECT_EQ(scale.presetName(), c.preset);
        EXPECT_EQ(scale.canBigger(), c.canBigger);
        EXPECT_EQ(scale.canSmaller(), c.canSmaller);
    }
}

TEST_F(UIScaleSteps, BiggerAndSmallerWalkTheLadderAndStopAtTheEnds)
{
    UIScale scale(&store);
    std::vector<double> up;
    for (int i = 0; i < 4; ++i) {
        scale.bigger();
        up.push_back(scale.factor());
    }
    // The steps are 0.85, 0.9, 1.0, 1.15, 1.3 and 1.45; the fourth call finds no step above and
    // leaves 1.45.
    EXPECT_EQ(up, (std::vector<double>{1.15, 1.3, 1.45, 1.45}));
    scale.reset();
    std::vector<double> down;
    for (int i = 0; i < 3; ++i) {
        scale.smaller();
        down.push_back(scale.factor());
    }
    EXPECT_EQ(down, (std::vector<double>{0.9, 0.85, 0.85}));
    EXPECT_DOUBLE_EQ(store.number(QStringLiteral("uiScale")), 0.85);
}

TEST_F(UIScaleSteps, BetweenStepsMovesToTheNeighbour)
{
    UIScale scale(&store);
    scale.setFactor(1.07);
    scale.bigger();
    EXPECT_DOUBLE_EQ(scale.factor(), 1.15);
    scale.setFactor(1.07);
    scale.smaller();
    EXPECT_DOUBLE_EQ(scale.factor(), 1.0);
    // 0.9005 is near enough to the 0.9 step to carry its name, and the next step up is 1.0.
    scale.setFactor(0.9005);
    EXPECT_EQ(scale.presetName(), QStringLiteral("เล็ก"));
    scale.bigger();
    EXPECT_DOUBLE_EQ(scale.factor(), 1.0);
}

TEST_F(UIScaleSteps, NonFiniteAssignmentsBecomeOneAndAreStored)
{
    UIScale scale(&store);
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
        // Moving away from 1.0 first makes the fall back a real change in each round; otherwise a
        // factor and store still at 1.0 would pass unnoticed.
        scale.setFactor(1.3);
        scale.setFactor(bad);
        EXPECT_DOUBLE_EQ(scale.factor(), 1.0);
        EXPECT_DOUBLE_EQ(store.number(QStringLiteral("uiScale")), 1.0);
    }
}

TEST_F(UIScaleSteps, ObserversHearOnlyRealChanges)
{
    UIScale scale(&store);
    QSignalSpy spy(&scale, &UIScale::factorChanged);
    scale.setFactor(1.0);
    EXPECT_EQ(spy.count(), 0);
    // 9 is cut to 1.45, and the signal carries the value in force, not the one asked for.
    scale.setFactor(9);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 1.45);
    QObject context;
    std::vector<double> seen;
    // The watcher is called at once with the current 1.45 and then with the change to 0.9, which
    // is why two values are seen after one assignment.
    scale.watch(&context, [&](double f) { seen.push_back(f); });
    scale.setFactor(0.9);
    EXPECT_EQ(seen, (std::vector<double>{1.45, 0.9}));
}

} // namespace
