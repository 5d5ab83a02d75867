/*
 * Builds a row whose text column takes the spare width while the control stays vertically centred
 * beside it.
 */
#include "ui/kit/SettingRow.h"

#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingRow::SettingRow(const QString& title, const QString& detail, QWidget* control, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget((new TextLabel(UIText::body, title))->wrap());
    // An empty detail adds no label, so the title is centred against the control by itself.
    if (!detail.isEmpty())
        texts->addWidget((new TextLabel(UIText::caption, detail))->secondary()->wrap());
    row->addLayout(texts, 1);
    row->addSpacing(12);
    row->addWidget(control, 0, Qt::AlignVCenter);
}
