/*
 * Lays out a notice row inside a card and lets its content be replaced later. The constructor
 * builds the labels empty and passes its arguments to set(), so first fill and later updates take
 * the same path.
 */
#include "ui/kit/Banner.h"

#include "ui/kit/IconTile.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Banner::Banner(const QString& symbol, const QColor& color, const QString& title, const QString& detail,
               QWidget* parent)
    : Card(parent, Look::settings, 12)
{
    m_row = new QHBoxLayout;
    m_row->setSpacing(12);
    m_icon = new IconTile(symbol, color, 30);
    m_row->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = (new TextLabel(UIText::callout))->weight(QFont::DemiBold)->wrap();
    m_detail = (new TextLabel(UIText::caption))->secondary()->wrap();
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    m_row->addLayout(texts, 1);
    m_row->addSpacing(8);
    body()->addLayout(m_row);
    set(symbol, color, title, detail);
}

void Banner::set(const QString& symbol, const QColor& color, const QString& title, const QString& detail)
{
    m_icon->set(symbol, color);
    m_title->setTextIfChanged(title);
    m_detail->setTextIfChanged(detail);
    // An empty detail is hidden so that it takes no line below the title.
    m_detail->setVisible(!detail.isEmpty());
}

// Widgets line up from left to right in the order of the calls.
void Banner::addTrailing(QWidget* widget)
{
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}
