/*
 * Sets up a frameless scroll area whose content follows the viewport's width, so pages scroll only
 * vertically.
 */
#include "ui/kit/PageScroll.h"

#include <QVBoxLayout>

PageScroll::PageScroll(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pageContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(24, 24, 24, 24);
    m_column->setSpacing(16);
    setWidget(content);
}

QVBoxLayout* PageScroll::fill(QWidget* page)
{
    // The page must not have a layout yet, as a widget takes only one. Adding the scroll area to
    // it makes the page its owner.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new PageScroll;
    outer->addWidget(scroll);
    return scroll->column();
}
