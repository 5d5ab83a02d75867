/*
 * Draws a topic row whose look depends on one flag and the palette's accent colour. applyLook()
 * sets icon, title and fill together from these two, and runs at construction, when setSelected()
 * changes the flag and when the palette changes.
 */
#include "ui/manual/ManualTocRow.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"

#include <QEvent>
#include <QHBoxLayout>

ManualTocRow::ManualTocRow(const ManualTopic& topic, QWidget* parent)
    : ManualPressable(parent)
    , m_topic(topic)
    , m_icon(new IconLabel(topic.symbol, KitFont::base(UIText::body)))
    , m_title((new TextLabel(UIText::body, topic.title))->wrap())
{
    m_icon->setBoxWidth(18);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    applyLook();
}

void ManualTocRow::setSelected(bool selected)
{
    // ManualToc::show() calls this on its rows for every snapshot, so rows that stay as they are
    // skip the restyling.
    if (m_selected == selected)
        return;
    m_selected = selected;
    applyLook();
}

void ManualTocRow::changeEvent(QEvent* event)
{
    ManualPressable::changeEvent(event);
    // applyLook() hands out fixed colours taken from the palette, so they must be set again when
    // it changes.
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void ManualTocRow::applyLook()
{
    const QColor accent = Palette::of(this).accent;
    m_icon->setSecondary(!m_selected);
    m_icon->setColor(m_selected ? std::optional(accent) : std::nullopt);
    m_title->setColor(m_selected ? std::optional(accent) : std::nullopt);
    setFill(m_selected ? std::optional(Palette::alpha(accent, 0.14)) : std::nullopt, 7);
}
