/*
 * Styles a KitButton as a text link. The setters store their value before they call restyle(),
 * since look() builds the style from those fields.
 */
#include "ui/ftppage/FTPLink.h"

#include "ui/ftppage/FTPPalette.h"

FTPLink::FTPLink(const QString& text, const QString& symbol, bool chevron, double size, QWidget* parent)
    : KitButton(symbol, text, parent)
    , m_size(size)
{
    setTrailing(chevron ? QStringLiteral("chevron.right") : QString());
}

void FTPLink::setChevron(const QString& symbol)
{
    setTrailing(symbol);
}

void FTPLink::setColor(const std::optional<QColor>& color)
{
    m_color = color;
    restyle();
}

void FTPLink::setUnderline(bool on)
{
    m_underline = on;
    restyle();
}

KitButton::Look FTPLink::look() const
{
    Look l;
    // Without a colour of its own the link takes the palette's colour for this widget.
    l.ink = m_color.value_or(FTPPalette::of(this).link);
    l.textPoints = m_size;
    l.underline = m_underline;
    l.iconPoints = m_size;
    // The chevron is two points smaller than the text: 12 beside 14.
    l.trailingPoints = m_size - 2;
    l.gap = 4;
    l.pressed = 0.6;
    return l;
}
