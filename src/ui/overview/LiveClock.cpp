/*
 * Shows a time line fed either by the injected clock or by one fixed moment. Becoming visible, a
 * change of the fixed moment and the one-second timer all end in the same tick(), which rewrites
 * the text. The timer runs while the widget is shown with no fixed moment set.
 */
#include "ui/overview/LiveClock.h"

#include "status/OvTime.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/Dot.h"
#include "ui/kit/TextLabel.h"

LiveClock::LiveClock(std::function<QDateTime()> clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(std::move(clock))
    , m_text((new TextLabel(13, QFont::Normal))->design(KitFont::Design::mono)->secondary())
{
    auto* row = Boxes::row(7, this);
    auto* dot = new Dot;
    dot->setColor(Palette::green());
    row->addWidget(dot);
    row->addWidget(m_text);
    setToolTip(QStringLiteral("ข้อมูลในหน้านี้อัปเดตเอง · ยอดรูป/คนเข้าดูจากคลาวด์ทุก 1 นาที"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &LiveClock::tick);
    tick();
}

QString LiveClock::label(const QDateTime& time)
{
    return QStringLiteral("อัปเดตสด · ") + OvTime::hms(time);
}

QString LiveClock::text() const
{
    return m_text->text();
}

void LiveClock::setFixed(const std::optional<QDateTime>& fixed)
{
    m_fixed = fixed;
    // The timer restarts here just when the widget is on screen; otherwise showEvent starts it
    // later, so a hidden clock does not tick.
    if (fixed)
        m_timer.stop();
    else if (isVisible() && !m_timer.isActive())
        m_timer.start();
    tick();
}

void LiveClock::tick()
{
    m_text->setTextIfChanged(label(m_fixed ? *m_fixed : m_clock()));
}

void LiveClock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_fixed) {
        tick();
        m_timer.start();
    }
}

void LiveClock::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}
