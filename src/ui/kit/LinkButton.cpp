#include "ui/kit/LinkButton.h"

#include "ui/kit/Icons.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>

#include <cmath>

LinkButton::LinkButton(const QString& text, UIText style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        updateGeometry();
        update();
    });
}

LinkButton* LinkButton::icon(const QString& symbol, double points, QWidget* parent)
{
    auto* button = new LinkButton(QString(), UIText::body, parent);
    button->m_symbol = symbol;
    button->m_points = points;
    button->updateGeometry();
    return button;
}

void LinkButton::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    update();
}

QFont LinkButton::currentFont() const
{
    return m_symbol.isEmpty() ? KitFont::text(m_style, m_scale) : KitFont::icons(m_points, m_scale);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF fm(currentFont());
    if (!m_symbol.isEmpty()) {
        const int side = static_cast<int>(std::ceil(m_points * m_scale * 1.2));
        return {side, side};
    }
    return {static_cast<int>(std::ceil(fm.horizontalAdvance(text()) + 2)), static_cast<int>(std::ceil(fm.height()))};
}

void LinkButton::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    QPainter p(this);
    p.setOpacity(isDown() ? 0.6 : (isEnabled() ? 1.0 : 0.5));
    p.setFont(currentFont());
    p.setPen(m_symbol.isEmpty() ? look.accent : look.secondary);
    p.drawText(rect(), Qt::AlignCenter, m_symbol.isEmpty() ? text() : Icons::material(m_symbol));
}
