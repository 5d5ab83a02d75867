#include "ui/kit/PopPanel.h"

#include "ui/kit/Card.h"
#include "ui/kit/Palette.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

PopPanel::PopPanel(QWidget* anchor)
    : QFrame(anchor, Qt::Popup)
    , m_anchor(anchor)
    , m_body(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_NoMouseReplay);
    setAttribute(Qt::WA_TranslucentBackground);
    m_body->setContentsMargins(16, 16, 16, 16);
    m_body->setSpacing(12);
    m_body->setSizeConstraint(QLayout::SetFixedSize);
}

void PopPanel::toggle()
{
    if (isVisible()) {
        hide();
        return;
    }
    adjustSize();
    QPoint at = m_anchor->mapToGlobal(QPoint(0, m_anchor->height() + 4));
    if (const QScreen* screen = m_anchor->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::max(area.left(), std::min(at.x(), area.right() - width())));
    }
    move(at);
    show();
}

void PopPanel::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    Card::paintShape(p, rect(), 10, look.card, std::nullopt, 0, look.hairline);
}
