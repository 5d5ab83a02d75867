/*
 * Makes a whole row act as one button: an icon, a title over a subtitle, a slot for trailing
 * widgets and an optional chevron. The row keeps no open state of its own; a click only calls
 * onTap, and the owner answers with setOpen().
 */
#include "ui/ftppage/FTPFoldRow.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

FTPFoldRow::FTPFoldRow(const QString& symbol, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    auto* icon = new IconTile(symbol, Palette::gray(), 32, IconTile::Look::plain);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new TextLabel(15, QFont::DemiBold, title));
    m_sub = (new TextLabel(14, QFont::Normal))->secondary()->elide(Qt::ElideRight);
    texts->addWidget(m_sub);
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(0);
    m_chevron = new IconLabel(QStringLiteral("chevron.down"), 16);
    m_chevron->setSecondary(true);
    // Hidden until setOpen() gets a value, so a row that is no fold shows no chevron.
    m_chevron->hide();
    row->addWidget(icon);
    row->addLayout(texts, 1);
    row->addLayout(m_trailing);
    row->addWidget(m_chevron);
    UIScale::shared().watch(this, [row](double s) {
        row->setSpacing(int(14 * s));
        row->setContentsMargins(int(18 * s), int(14 * s), int(18 * s), int(14 * s));
    });
    setCursor(Qt::PointingHandCursor);
}

void FTPFoldRow::setSubtitle(const QString& text, const std::optional<QColor>& color)
{
    m_sub->setTextIfChanged(text);
    m_sub->setColor(color);
    // Secondary styling applies only without a colour; calling again with none brings it back.
    m_sub->setSecondary(!color);
}

void FTPFoldRow::setOpen(std::optional<bool> open)
{
    m_chevron->setVisible(open.has_value());
    if (open)
        m_chevron->setSymbol(*open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
}

void FTPFoldRow::addTrailing(QWidget* widget)
{
    m_trailing->addWidget(widget);
}

void FTPFoldRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Acting on release, and only inside the row, lets the user cancel by dragging off. onTap
    // starts out empty and calling it then would throw, hence the last test.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
        onTap();
}
