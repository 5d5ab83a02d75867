/*
 * Places an icon and a rich-text label side by side and paints the panel behind them in
 * paintEvent(), because the layout only positions the children and draws nothing itself.
 */
#include "ui/manual/ManualTip.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/manual/ManualRichLabel.h"

#include <QHBoxLayout>
#include <QPainter>

ManualTip::ManualTip(const ManualBlock& block, QWidget* parent)
    : ManualBlockView(block, parent)
    , m_label(new ManualRichLabel(UIText::callout, block.text))
{
    auto* icon = new IconLabel(QStringLiteral("lightbulb"), KitFont::base(UIText::callout));
    icon->setColor(Palette::orange());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(icon, 0, Qt::AlignTop);
    // The stretch of 1 gives the label all the width the icon leaves over.
    row->addWidget(m_label, 1);
}

void ManualTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::alpha(Palette::orange(), 0.12));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}
