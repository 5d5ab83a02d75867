/*
 * Draws a button as a row of measured parts: leading symbol, label and trailing symbol. sizeHint()
 * and paintEvent() each ask the subclass for look() and pass it to parts(), so measuring and
 * drawing use the same fonts and widths. The setters ignore an equal value and otherwise end in
 * restyle().
 */
#include "ui/kit/KitButton.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

KitButton::KitButton(const QString& symbol, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // look() is pure virtual and the subclass is not built yet, so it must not be called from
    // here; restyle() only requests a later layout and paint.
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        restyle();
    });
}

void KitButton::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    restyle();
}

void KitButton::setLabel(const QString& text)
{
    if (this->text() == text)
        return;
    setText(text);
    restyle();
}

void KitButton::setTrailing(const QString& symbol)
{
    if (m_trailing == symbol)
        return;
    m_trailing = symbol;
    restyle();
}

void KitButton::restyle()
{
    updateGeometry();
    update();
}

QList<KitButton::Part> KitButton::parts(const Look& l) const
{
    QList<Part> list;
    const auto add = [&list](const QString& text, const QFont& font) {
        list.append({text, font, QFontMetricsF(font).horizontalAdvance(text)});
    };
    // With no icon size in the look, 14-point text gives a leading symbol of 16.1 and a trailing
    // one of 12.
    if (!m_symbol.isEmpty())
        add(Icons::material(m_symbol), KitFont::icons(l.iconPoints > 0 ? l.iconPoints : l.textPoints * 1.15, m_scale));
    if (!text().isEmpty()) {
        QFont font = KitFont::sized(l.textPoints, m_scale, l.weight);
        font.setUnderline(l.underline);
        add(text(), font);
    }
    if (!m_trailing.isEmpty())
        add(Icons::material(m_trailing), KitFont::icons(l.trailingPoints > 0 ? l.trailingPoints : l.textPoints - 2, m_scale));
    return list;
}

QSize KitButton::sizeHint() const
{
    const Look l = look();
    const QList<Part> all = parts(l);
    // There is one gap fewer than parts, and the max() keeps an empty button from counting −1
    // gaps.
    double width = 2 * l.margin * m_scale + l.gap * m_scale * std::max<qsizetype>(all.size() - 1, 0);
    double height = l.height * m_scale;
    for (const Part& part : all) {
        width += part.width;
        // A height in the look is final; without one, the tallest font among the parts decides.
        if (l.height <= 0)
            height = std::max(height, QFontMetricsF(part.font).height());
    }
    return {static_cast<int>(std::ceil(width + 1)), static_cast<int>(std::ceil(height))};
}

void KitButton::paintEvent(QPaintEvent*)
{
    const Look l = look();
    const double s = m_scale;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing so that it covers fill, border and parts alike; pressed takes
    // precedence over disabled.
    p.setOpacity(isDown() ? l.pressed : (isEnabled() ? 1.0 : 0.5));
    if (l.fill.isValid() || l.border.isValid()) {
        p.setPen(l.border.isValid() ? QPen(l.border, 1) : QPen(Qt::NoPen));
        p.setBrush(l.fill.isValid() ? QBrush(l.fill) : QBrush(Qt::NoBrush));
        const double radius = l.radius * s;
        // The half-unit inset keeps the 1-wide border inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    // The row of parts, centred in the button.
    const QList<Part> all = parts(l);
    double total = l.gap * s * std::max<qsizetype>(all.size() - 1, 0);
    for (const Part& part : all)
        total += part.width;
    // When the button is narrower than its parts, they start at the margin and run over on the
    // right only.
    double x = std::max(l.margin * s, (width() - total) / 2);
    p.setPen(l.ink);
    for (const Part& part : all) {
        p.setFont(part.font);
        p.drawText(QRectF(x, 0, part.width + 1, height()), Qt::AlignCenter | Qt::TextSingleLine, part.text);
        x += part.width + l.gap * s;
    }
}
