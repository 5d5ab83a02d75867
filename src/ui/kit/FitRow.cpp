/*
 * Sets child widgets in a row when their ideal widths and gaps fit, otherwise in a column.
 * rowSize() and columnSize() measure the widgets, and the size hints, heightForWidth() and place()
 * all build on them, so the height promised to the parent matches what is laid out.
 * updateGeometry() tells the parent about a change, while place() moves the children.
 */
#include "ui/kit/FitRow.h"

#include "ui/kit/UIScale.h"

#include <QEvent>

#include <cmath>

FitRow::FitRow(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        place();
    });
}

// Does not position the widget; a later place() does. One added while the row is on screen stays
// hidden until show() is called on it.
void FitRow::addWidget(QWidget* widget)
{
    widget->setParent(this);
    m_items.append(widget);
    updateGeometry();
}

void FitRow::setSpacings(double row, double column)
{
    m_rowSpacing = row;
    m_columnSpacing = column;
    updateGeometry();
    place();
}

QList<QWidget*> FitRow::shown() const
{
    QList<QWidget*> out;
    // isVisible() would be false for every widget while the row itself is off screen, and the
    // hints would shrink to nothing.
    for (QWidget* w : m_items)
        if (!w->isHidden())
            out.append(w);
    return out;
}

QSize FitRow::rowSize() const
{
    const int gap = static_cast<int>(std::round(m_rowSpacing * m_scale));
    int width = 0, height = 0, n = 0;
    for (QWidget* w : shown()) {
        const QSize hint = w->sizeHint();
        // The gap goes before each widget but the first: widths 40 and 60 with a gap of 8 make
        // 108.
        width += hint.width() + (n++ ? gap : 0);
        height = std::max(height, hint.height());
    }
    return {width, height};
}

QSize FitRow::columnSize() const
{
    const int gap = static_cast<int>(std::round(m_columnSpacing * m_scale));
    int width = 0, height = 0, n = 0;
    for (QWidget* w : shown()) {
        const QSize hint = w->sizeHint();
        width = std::max(width, hint.width());
        height += hint.height() + (n++ ? gap : 0);
    }
    return {width, height};
}

QSize FitRow::sizeHint() const
{
    return rowSize();
}

QSize FitRow::minimumSizeHint() const
{
    // The column's width lets the parent squeeze the row down to its widest widget;
    // heightForWidth() then asks for the taller column.
    return {columnSize().width(), rowSize().height()};
}

int FitRow::heightForWidth(int width) const
{
    return fitsRow(width) ? rowSize().height() : columnSize().height();
}

void FitRow::place()
{
    const bool row = fitsRow(width());
    const int rowHeight = rowSize().height();
    const int gap = static_cast<int>(std::round((row ? m_rowSpacing : m_columnSpacing) * m_scale));
    int at = 0;
    for (QWidget* w : shown()) {
        const QSize hint = w->sizeHint();
        if (row) {
            w->setGeometry(at, (rowHeight - hint.height()) / 2, hint.width(), hint.height());
            at += hint.width() + gap;
        } else {
            w->setGeometry(0, at, std::min(hint.width(), width()), hint.height());
            at += hint.height() + gap;
        }
    }
}

void FitRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool FitRow::event(QEvent* event)
{
    // A widget's text or visibility changed: its size may have too. Changes
    // made while hidden are caught up when shown.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}
