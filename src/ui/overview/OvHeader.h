#pragma once

#include "status/OverviewSnapshot.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class LiveClock;
class TextLabel;

// The overview's first row: "ภาพรวม" over the Thai date line, then the live
// clock, a divider, the keyboard hint for the text size and the text-size
// control. The hint is the first thing dropped when the row is short of room.
class OvHeader : public QWidget {
    Q_OBJECT
public:
    explicit OvHeader(std::function<QDateTime()> clock, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap);
    LiveClock* clock() const { return m_clock; }
    QWidget* hint() const { return m_hint; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHint();

    TextLabel* m_date;
    LiveClock* m_clock;
    QWidget* m_titles;
    QWidget* m_right;
    QWidget* m_hint;
};
