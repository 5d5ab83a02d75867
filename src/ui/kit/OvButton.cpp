/*
 * Maps two flags to a button look: primary picks fill, ink, weight and border, small picks height,
 * margin, radius and text size. The two are independent, so any combination works.
 */
#include "ui/kit/OvButton.h"

#include "ui/kit/Palette.h"

OvButton::OvButton(const QString& symbol, const QString& text, bool primary, bool small, QWidget* parent)
    : KitButton(symbol, text, parent)
    , m_primary(primary)
    , m_small(small)
{
}

void OvButton::setPrimary(bool primary)
{
    if (m_primary == primary)
        return;
    m_primary = primary;
    // The look is derived from the flag, so it must be applied again after a change.
    restyle();
}

KitButton::Look OvButton::look() const
{
    const Palette pal = Palette::of(this);
    Look l;
    l.height = m_small ? 30 : 38;
    l.margin = m_small ? 12 : 16;
    l.radius = m_small ? 8 : 9;
    l.fill = m_primary ? pal.accent : pal.button;
    if (!m_primary)
        l.border = pal.hairline;
    l.ink = m_primary ? QColor(Qt::white) : pal.text;
    l.textPoints = m_small ? 13 : 14;
    l.weight = m_primary ? QFont::DemiBold : QFont::Medium;
    return l;
}
