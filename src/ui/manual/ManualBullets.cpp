/*
 * Builds one row per bullet text in the constructor and keeps the text labels in the block's
 * order.
 */
#include "ui/manual/ManualBullets.h"

#include "ui/kit/TextLabel.h"
#include "ui/manual/ManualRichLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ManualBullets::ManualBullets(const ManualBlock& block, QWidget* parent)
    : ManualBlockView(block, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const QString& bullet : block.bullets) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // Without stretch and aligned to the top, the bullet stays beside the first line when the
        // text wraps.
        row->addWidget((new TextLabel(UIText::body, QString(QChar(0x2022))))->secondary(), 0, Qt::AlignTop);
        auto* label = new ManualRichLabel(UIText::body, bullet);
        row->addWidget(label, 1);
        m_labels.append(label);
        column->addLayout(row);
    }
}
