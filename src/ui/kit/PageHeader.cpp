/*
 * Lays out a page title and the text-size control, remembering the position between them where
 * later widgets go in.
 */
#include "ui/kit/PageHeader.h"

#include "ui/kit/TextLabel.h"
#include "ui/kit/TextSizeControl.h"

#include <QHBoxLayout>

PageHeader::PageHeader(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    m_row->addWidget(new TextLabel(22, QFont::DemiBold, title));
    m_row->addSpacing(12);
    m_row->addStretch(1);
    m_trailingAt = m_row->count();
    m_row->addWidget(new TextSizeControl);
}

void PageHeader::addTrailing(QWidget* widget)
{
    // Starts at 3, after title, spacing and stretch; each insertion moves it on, so widgets keep
    // the order they were added.
    m_row->insertWidget(m_trailingAt++, widget);
}
