/*
 * Draws one bar per hour of a day, leaving out empty early hours, and shows a tooltip for the hour
 * under the pointer. set() stores the counts and the current hour; painting and tooltips both
 * derive the first hour from them. hourAt() repeats the slot arithmetic of paintEvent(), so the
 * two must change together or tooltips name the wrong bar.
 */
#include "ui/overview/HourlyChart.h"

#include "ui/kit/Boxes.h"

#include <QHelpEvent>
#include <QToolTip>

#include <cmath>

HourlyChart::HourlyChart(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Boxes::scaled(this, [this](double s) {
        m_scale = s;
        // The chart keeps its height however tall the card grows beside a
        // taller neighbour: one busy hour never turns into a tower.
        setFixedHeight(Boxes::px(150, s));
        update();
    });
}

void HourlyChart::set(const std::array<int, 24>& hourly, int now)
{
    if (hourly == m_hourly && now == m_now)
        return;
    m_hourly = hourly;
    m_now = now;
    update();
}

// The axis starts at the first busy hour before 8, else at 8, but never after now: a first count
// at 6 with now 14 gives 6, no early counts with now 5 gives 5. The result stays within 0 to 8, so
// at least 16 hours are shown.
int HourlyChart::firstHour(const std::array<int, 24>& hourly, int now)
{
    for (int h = 0; h < 8; ++h) {
        if (hourly[static_cast<size_t>(h)] > 0)
            return std::max(0, std::min(now, h));
    }
    return std::min(std::max(now, 0), 8);
}

bool HourlyChart::showLabel(int hour, int first, int now)
{
    if (hour == now)
        return true;
    // Every third hour is labelled, except next to now, where the texts would crowd. From 8 with
    // now 15: 8, 11, 15, 17, 20, 23; 14 is dropped.
    if ((hour - first) % 3 != 0)
        return false;
    return std::abs(hour - now) > 1;
}

int HourlyChart::top(const std::array<int, 24>& hourly, int first, int now)
{
    // Starting at 1 keeps barHeight() from dividing by zero on an empty day.
    int top = 1;
    for (int h = first; h <= std::min(now, 23); ++h)
        top = std::max(top, hourly[static_cast<size_t>(h)]);
    return top;
}

double HourlyChart::barHeight(int count, int top, double plot, double s)
{
    // The busiest hour ends 2 below the top of the plot. With plot 100, top 49 and scale 1, a
    // count of 7 gives 14, while 1 gives 2 and is raised to 3.
    return std::max(3 * s, count * (plot - 2) / top);
}

QString HourlyChart::tooltipFor(int hour) const
{
    QString text = QString::asprintf("%02d:00", hour) + QStringLiteral(" · ");
    if (hour > m_now)
        return text + QStringLiteral("ยังไม่ถึง");
    return text + QString::number(m_hourly[static_cast<size_t>(hour)]) + QStringLiteral(" รูป");
}

int HourlyChart::hourAt(double x) const
{
    const int first = firstHour(m_hourly, m_now);
    const int shown = 24 - first;
    const double gap = (shown >= 19 ? 4 : 6) * m_scale;
    const double slot = (width() - gap * (shown - 1)) / shown;
    // The gap after a bar belongs to that bar. At width 474, scale 1 and 16 hours from 8, slot and
    // gap make 24 + 6 = 30, so x = 65 is index 2, hour 10.
    const int i = static_cast<int>(x / (slot + gap));
    return i >= 0 && i < shown ? first + i : -1;
}

bool HourlyChart::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const int hour = hourAt(help->pos().x());
        if (hour >= 0)
            QToolTip::showText(help->globalPos(), tooltipFor(hour), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void HourlyChart::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    const double s = m_scale;
    const int first = firstHour(m_hourly, m_now);
    const int shown = 24 - first;
    const double gap = (shown >= 19 ? 4 : 6) * s;
    const double slot = (width() - gap * (shown - 1)) / shown;
    const QFont font = KitFont::sized(12, s, QFont::Normal, KitFont::Design::mono);
    const QFont bold = KitFont::sized(12, s, QFont::DemiBold, KitFont::Design::mono);
    const double labelH = QFontMetricsF(font).height();
    const double plot = height() - labelH - 6 * s;
    const int scaleTop = top(m_hourly, first, m_now);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < shown; ++i) {
        const int h = first + i;
        const int n = m_hourly[static_cast<size_t>(h)];
        const double x = i * (slot + gap);
        // Empty and coming hours get a flat stub instead; a count stored for an hour after now is
        // not drawn.
        if (h <= m_now && n > 0) {
            const double bh = barHeight(n, scaleTop, plot, s);
            p.setBrush(Palette::alpha(look.accent, h == m_now ? 1.0 : 0.5));
            p.drawRoundedRect(QRectF(x, plot - bh, slot, bh), 3, 3);
        } else {
            p.setBrush(Palette::alpha(look.text, h <= m_now ? 0.07 : 0.10));
            p.drawRoundedRect(QRectF(x, plot - 3 * s, slot, 3 * s), 1, 1);
        }
        if (showLabel(h, first, m_now)) {
            p.setFont(h == m_now ? bold : font);
            p.setPen(h == m_now ? look.accent : look.secondary);
            // The box reaches one gap past the slot on both sides, giving the digits room while
            // staying centred on the bar.
            p.drawText(QRectF(x - gap, plot + 6 * s, slot + 2 * gap, labelH), Qt::AlignCenter,
                       QString::asprintf("%02d", h));
            // Without this the next bar would be outlined in the label's colour.
            p.setPen(Qt::NoPen);
        }
    }
    p.fillRect(QRectF(0, plot, width(), 1), look.hair2);
}
