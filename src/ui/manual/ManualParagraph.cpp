/*
 * Shows a block's text in a single rich label that fills the view without margins of its own.
 */
#include "ui/manual/ManualParagraph.h"

#include "ui/manual/ManualRichLabel.h"

#include <QVBoxLayout>

ManualParagraph::ManualParagraph(const ManualBlock& block, QWidget* parent)
    : ManualBlockView(block, parent)
    , m_label(new ManualRichLabel(UIText::body, block.text))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_label);
}
