/*
 * Lays out one block's text as a single wrapped headline label with a small gap above it.
 */
#include "ui/manual/ManualSubtitle.h"

#include "ui/kit/TextLabel.h"

#include <QVBoxLayout>

ManualSubtitle::ManualSubtitle(const ManualBlock& block, QWidget* parent)
    : ManualBlockView(block, parent)
    , m_label((new TextLabel(UIText::headline, block.text))->wrap())
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 6, 0, 0);
    box->addWidget(m_label);
}
