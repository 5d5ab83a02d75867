/*
 * Stacks a title, a value with its unit and a wrapping detail line in the card's body. The
 * constructor sets only the title; the other three labels stay empty until set() fills them, which
 * can be repeated at any time.
 */
#include "ui/kit/Tile.h"

#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Tile::Tile(const QString& title, QWidget* parent)
    : Card(parent, Look::settings, 14)
{
    body()->setSpacing(4);
    // Tiles side by side share the height of the tallest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    body()->addWidget((new TextLabel(UIText::caption, title))->weight(QFont::DemiBold)->secondary());
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    m_value = (new TextLabel(24, QFont::DemiBold))->design(KitFont::Design::rounded);
    m_unit = (new TextLabel(UIText::caption))->secondary();
    // Baseline alignment lets the small unit stand on the same line as the 24-point value; the
    // stretch after them keeps both at the left.
    row->addWidget(m_value, 0, Qt::AlignBaseline);
    row->addWidget(m_unit, 0, Qt::AlignBaseline);
    row->addStretch(1);
    body()->addLayout(row);
    m_detail = (new TextLabel(UIText::caption))->secondary()->wrap(); // a reason is read whole
    body()->addWidget(m_detail);
}

void Tile::set(const QString& value, const QString& unit, const QString& detail, const std::optional<QColor>& tint)
{
    m_value->setTextIfChanged(value);
    // Passed on every call, so a tint of none also clears the colour left by an earlier one.
    m_value->setColor(tint);
    m_unit->setTextIfChanged(unit);
    m_detail->setTextIfChanged(detail);
    m_detail->setToolTip(detail);
}
