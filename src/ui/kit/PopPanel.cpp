/*
 * Shows a popup window at an anchor widget and paints it as a card. toggle() hides an open panel,
 * or else sizes it, works out its place from the anchor's global position and shows it. toggleAt()
 * swaps the anchor first, and later toggles keep it.
 */
#include "ui/kit/PopPanel.h"

#include "ui/kit/Card.h"
#include "ui/kit/Palette.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

PopPanel::PopPanel(QWidget* anchor, QWidget* content)
    : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint)
    , m_anchor(anchor)
    , m_body(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_NoMouseReplay);
    setAttribute(Qt::WA_TranslucentBackground);
    m_body->setSizeConstraint(QLayout::SetFixedSize);
    if (content) {
        m_body->setContentsMargins(1, 1, 1, 1);
        m_body->setSpacing(0);
        m_body->addWidget(content);
    } else {
        m_body->setContentsMargins(16, 16, 16, 16);
        m_body->setSpacing(12);
    }
}

void PopPanel::toggleAt(QWidget* anchor)
{
    m_anchor = anchor;
    toggle();
}

void PopPanel::toggle()
{
    if (isVisible()) {
        hide();
        return;
    }
    // The size must be settled first, because the position below is worked out from width() and
    // height().
    adjustSize();
    QPoint at = m_anchor->mapToGlobal(QPoint(m_anchor->width() / 2 - width() / 2, m_anchor->height() + 4));
    if (const QScreen* screen = m_anchor->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + height() > room.bottom())
            at.setY(m_anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
        // The inner max keeps the upper bound from falling below the lower, as std::clamp
        // requires; a panel wider than the screen starts at its left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    show();
}

void PopPanel::paintEvent(QPaintEvent*)
{
    // A window of its own: the page colour first, so that a see-through
    // card colour (the dark look's) still hides what lies behind.
    const Palette look = Palette::of(this);
    QColor page = look.page;
    page.setAlpha(255);
    QPainter p(this);
    Card::paintShape(p, rect(), 10, page, look.card, 1, look.hair2);
}
