#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"
#include "ui/kit/Card.h"

class HourlyChart;
class TextLabel;

// How the day goes: photos sent today, failed passes and the busiest hour
// so far, above the chart of today's photos by hour.
class TodayCard : public Card {
    Q_OBJECT
public:
    struct Peak {
        int count = 0;
        int hour = 0;
        bool operator==(const Peak&) const = default;
    };

    explicit TodayCard(const OverviewActions& actions, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap, bool wide);

    // The busiest hour up to and including `hour`; ties go to the earliest.
    static Peak peak(const std::array<int, 24>& hourly, int hour);
    // The values and labels of the three figures.
    QStringList figureTexts() const;
    HourlyChart* chart() const { return m_chart; }
    TextLabel* failedValue() const { return m_values[1]; }

private:
    const OverviewActions& m_actions;
    QList<TextLabel*> m_values;
    QList<TextLabel*> m_labels;
    HourlyChart* m_chart;
};
