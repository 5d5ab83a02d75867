/*
 * Lays out a section's icon tile and title, with the pill pushed to the far end by a stretch. The
 * title is fixed at construction, while set() recolours the tile and shows, changes or hides the
 * pill.
 */
#include "ui/overview/SectionHead.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/OvPill.h"
#include "ui/kit/TextLabel.h"

SectionHead::SectionHead(const QString& symbol, const QString& title, bool dot, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_tile(new IconTile(symbol, Palette::gray(), 28, IconTile::Look::tint))
    , m_pill(new OvPill(QString(), Palette::gray(), dot))
{
    auto* row = Boxes::row(10, this);
    row->addWidget(m_tile);
    row->addWidget(new TextLabel(14, QFont::DemiBold, title));
    row->addStretch(1);
    row->addSpacing(8);
    row->addWidget(m_pill);
    Boxes::scaled(this, [row](double s) { row->setSpacing(Boxes::px(10, s)); });
}

void SectionHead::set(const QColor& tile, const std::optional<std::pair<QString, QColor>>& pill)
{
    m_tile->set(m_symbol, tile);
    m_pill->setVisible(pill.has_value());
    // Kept apart from the widget so that pillText() is empty when there is no pill; the hidden
    // pill itself is not reset.
    m_pillText = pill ? pill->first : QString();
    if (pill)
        m_pill->set(pill->first, pill->second);
}

QString SectionHead::pillText() const
{
    return m_pillText;
}
