/*
 * Holds the four stage faces in one column and passes each snapshot to the face of its stage. The
 * stage also picks the card's own colours, so show() remembers the two facts that painting depends
 * on and asks for a repaint when either changes. Text and controls belong to the faces; the card
 * paints the background, glow and border beneath them.
 */
#include "ui/ftppage/FTPStageCard.h"

#include "ui/ftppage/FTPLiveStage.h"
#include "ui/ftppage/FTPOffStage.h"
#include "ui/ftppage/FTPOpeningStage.h"
#include "ui/ftppage/FTPWaitStage.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>


FTPStageCard::FTPStageCard(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    // One pixel is left free on each side so the faces do not cover the border.
    column->setContentsMargins(1, 1, 1, 1);
    m_off = new FTPOffStage(actions);
    m_opening = new FTPOpeningStage;
    m_wait = new FTPWaitStage(actions);
    m_live = new FTPLiveStage(actions);
    // Only the face on show takes part in the layout: the card is as tall as it.
    for (QWidget* face : {static_cast<QWidget*>(m_off), static_cast<QWidget*>(m_opening),
                          static_cast<QWidget*>(m_wait), static_cast<QWidget*>(m_live)}) {
        column->addWidget(face);
        face->setVisible(face == m_off);
    }
    m_face = m_off;
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        update();
    });
}

void FTPStageCard::turnTo(QWidget* face)
{
    // Snapshots of the same stage end here, so the face on show is not hidden and shown again.
    if (face == m_face)
        return;
    m_face->hide();
    // Through the QWidget pointer this is the plain show() without arguments, not the face's own
    // show() that takes content.
    face->show();
    m_face = face;
}

void FTPStageCard::show(const FTPPageSnapshot& s, double cw, bool narrow)
{
    using Stage = FTPPageSnapshot::Stage;
    const bool idleOrBusy = s.portBusy || s.idle();
    if (s.stage != m_stage || idleOrBusy != m_idleOrBusy)
        update();
    m_stage = s.stage;
    m_idleOrBusy = idleOrBusy;
    switch (s.stage) {
    case Stage::off:
        // Each face gets its content before it is turned to, so it does not appear with what it
        // held before.
        m_off->show(narrow);
        turnTo(m_off);
        break;
    case Stage::opening:
        m_opening->show(s.reopening);
        turnTo(m_opening);
        break;
    case Stage::waiting:
        m_wait->show(s, cw, narrow);
        turnTo(m_wait);
        break;
    case Stage::live:
        m_live->show(s, cw, narrow);
        turnTo(m_live);
        break;
    }
}

void FTPStageCard::paintEvent(QPaintEvent*)
{
    using Stage = FTPPageSnapshot::Stage;
    const Palette look = Palette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const double radius = 18 * m_scale;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, look.card);

    // No tint means off or opening; these use a faint white glow and the plain hairline border.
    std::optional<QColor> tint;
    if (m_stage == Stage::waiting)
        tint = m_idleOrBusy ? Palette::orange() : look.accent;
    else if (m_stage == Stage::live)
        tint = Palette::green();
    const bool live = m_stage == Stage::live;
    const QColor glow = tint ? Palette::alpha(*tint, live ? 0.07 : 0.10) : QColor::fromRgbF(1, 1, 1, 0.035f);
    // The glow's centre lies above the top edge: a live card of 800 by 400 puts it at (600, -48)
    // with a radius of 496.
    const QPointF centre(box.width() * (live ? 0.75 : 0.5), -0.12 * box.height());
    QRadialGradient gradient(centre, 0.62 * std::max(box.width(), box.height()));
    gradient.setColorAt(0, glow);
    gradient.setColorAt(1, Qt::transparent);
    p.save();
    p.setClipPath(shape);
    p.fillRect(box, gradient);
    p.restore();

    const QColor border = tint ? Palette::alpha(*tint, live ? 0.22 : 0.28) : look.hairline;
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel inwards, the one-pixel stroke stays inside the widget; the radius shrinks by
    // the same amount to follow the fill's corner.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}
