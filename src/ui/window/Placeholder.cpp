/*
 * Lays out a page header, a grey icon and a centred notice that the page is not ready while photo
 * sending goes on.
 */
#include "ui/window/Placeholder.h"

#include "ui/kit/IconTile.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"

#include <QVBoxLayout>

Placeholder::Placeholder(const QString& symbol, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new PageHeader(title));
    // One part of stretch above against two below puts the icon and notice about a third of the
    // way down the free space.
    column->addStretch(1);
    column->addWidget(new IconTile(symbol, Palette::gray(), 48, IconTile::Look::tint), 0, Qt::AlignHCenter);
    auto* text = (new TextLabel(UIText::body, QStringLiteral("หน้านี้ยังไม่พร้อมในเวอร์ชันนี้ · งานส่งรูปยังทำงานตามปกติ")))
                     ->secondary()
                     ->wrap();
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(2);
}
