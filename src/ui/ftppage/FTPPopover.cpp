/*
 * Opens one content widget in a frameless popup, placed afresh against the anchor each time. The
 * position is worked out in global coordinates from the popup's own size, and painting fills the
 * frame behind the content.
 */
#include "ui/ftppage/FTPPopover.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/kit/Palette.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

FTPPopover::FTPPopover(QWidget* content, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_content(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->addWidget(content);
}

void FTPPopover::toggle(QWidget* anchor)
{
    if (isVisible()) {
        hide();
        return;
    }
    // The placement reads width() and height(), so the size must fit the current content first.
    adjustSize();
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2 - width() / 2, anchor->height() + 4));
    QPoint at = below;
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + height() > room.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
        // std::clamp needs its bounds in order; the inner max ensures that when the popup is wider
        // than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    show();
}

void FTPPopover::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    QColor fill = look.page;
    fill.setAlpha(255);
    FTPBox::paint(p, QRectF(rect()), 10, fill, look.hair2);
}
