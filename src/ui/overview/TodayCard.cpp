/*
 * Builds a card with a link header, three figures in a row and the hourly chart. The constructor
 * lays out fixed slots once, and show() then refills them from a snapshot without adding widgets.
 * peak() supplies the third figure from the same hourly counts that the chart draws.
 */
#include "ui/overview/TodayCard.h"

#include "core/Fmt.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/SecHeader.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/HourlyChart.h"

#include <QVBoxLayout>

TodayCard::TodayCard(const OverviewActions& actions, QWidget* parent)
    : Card(parent, Look::overview)
    , m_actions(actions)
    , m_chart(new HourlyChart)
{
    setFill(true);
    auto* header = new SecHeader(QStringLiteral("วันนี้"), QString(), QStringLiteral("การส่งรูป"));
    connect(header, &SecHeader::linkClicked, this, [this] { m_actions.go(Tab::sync); });
    body()->setSpacing(0);
    body()->addWidget(header);
    body()->addSpacing(16);
    auto* figures = Boxes::row(22);
    // The loop index is the meaning of a slot: show() writes sent to 0, failed to 1 and the peak
    // hour to 2. Only the last column stretches, so the spare width falls to the right of the
    // figures.
    for (int i = 0; i < 3; ++i) {
        auto* column = Boxes::column(6);
        auto* value = (new TextLabel(28, QFont::DemiBold))->design(KitFont::Design::mono);
        auto* label = (new TextLabel(13, QFont::Normal))->secondary()->wrap();
        column->addWidget(value);
        column->addWidget(label);
        column->addStretch(1);
        figures->addLayout(column, i == 2 ? 1 : 0);
        m_values.append(value);
        m_labels.append(label);
    }
    body()->addLayout(figures);
    body()->addSpacing(22);
    body()->addStretch(1);
    body()->addWidget(m_chart);
    Boxes::scaled(this, [this](double s) {
        body()->setContentsMargins(Boxes::px(22, s), Boxes::px(20, s), Boxes::px(22, s), Boxes::px(22, s));
    });
}

TodayCard::Peak TodayCard::peak(const std::array<int, 24>& hourly, int hour)
{
    Peak p;
    // The strict comparison keeps the earliest hour on a tie: with 5 photos at 9 and at 11 and
    // `hour` 12, the result is count 5, hour 9. Hours past 23 are capped to stay inside the array;
    // a negative hour or all-zero counts leave count 0.
    for (int h = 0; h <= std::min(hour, 23); ++h) {
        if (hourly[static_cast<size_t>(h)] > p.count)
            p = {hourly[static_cast<size_t>(h)], h};
    }
    return p;
}

void TodayCard::show(const OverviewSnapshot& snap, bool wide)
{
    const double s = UIScale::shared().factor();
    const Peak top = peak(snap.hourly, snap.hour);
    m_values[0]->setTextIfChanged(Fmt::grouped(snap.sentToday));
    m_labels[0]->setTextIfChanged(QStringLiteral("ส่งวันนี้ (รูป)"));
    m_values[1]->setTextIfChanged(QString::number(snap.failed));
    m_values[1]->setColor(snap.failed <= 0 ? Palette::green() : Palette::red());
    m_labels[1]->setTextIfChanged(QStringLiteral("ล้มเหลว"));
    // Hour 0 is also the default, so the count decides whether there is a peak to show.
    if (top.count >= 1) {
        m_values[2]->setTextIfChanged(QString::asprintf("%02d:00", top.hour));
        m_labels[2]->setTextIfChanged(QStringLiteral("ชั่วโมงที่มากสุด · ") + QString::number(top.count) + QStringLiteral(" รูป"));
    } else {
        m_values[2]->setTextIfChanged(QStringLiteral("—"));
        m_labels[2]->setTextIfChanged(QStringLiteral("ยังไม่มีรูปวันนี้"));
    }
    for (TextLabel* value : m_values)
        value->setFont(KitFont::sized(wide ? 32 : 28, s, QFont::DemiBold, KitFont::Design::mono));
    // Item 2 is the figures row, after the header and the 16 px spacing. Inserting anything before
    // it in the constructor must change this index, or the cast meets the wrong item.
    static_cast<QHBoxLayout*>(body()->itemAt(2)->layout())->setSpacing(Boxes::px(wide ? 30 : 22, s));
    m_chart->set(snap.hourly, snap.hour);
}

QStringList TodayCard::figureTexts() const
{
    QStringList out;
    for (int i = 0; i < 3; ++i)
        out << m_values[i]->text() << m_labels[i]->text();
    return out;
}
