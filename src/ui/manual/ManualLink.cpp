/*
 * Lays a symbol and a wrapping text side by side inside a pressable button and keeps both in the
 * accent colour. The size hint is worked out from the text on one line, and the size policy makes
 * that hint the widest the link gets, while height for width lets it wrap when there is less room.
 */
#include "ui/manual/ManualLink.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QEvent>
#include <QHBoxLayout>

#include <cmath>

ManualLink::ManualLink(const QString& symbol, const QString& text, UIText style, bool symbolAfter, QWidget* parent)
    : ManualPressable(parent)
    , m_icon(new IconLabel(symbol, KitFont::base(style)))
    , m_text((new TextLabel(style, text))->wrap())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // With the symbol last, the text gets no stretch, so the symbol stays next to it. With the
    // symbol first, it is held at the top, beside the first line of a wrapped text.
    if (symbolAfter) {
        row->addWidget(m_text, 0, Qt::AlignVCenter);
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
    } else {
        row->addWidget(m_icon, 0, Qt::AlignTop);
        row->addWidget(m_text, 1);
    }
    // The gap is rounded after scaling: at a factor of 1.5 it is 6 with the symbol after and 9
    // with it before.
    UIScale::shared().watch(this, [row, symbolAfter](double s) { row->setSpacing(static_cast<int>(std::lround((symbolAfter ? 4 : 6) * s))); });
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    applyColor();
}

void ManualLink::setLinkText(const QString& text)
{
    m_text->setTextIfChanged(text);
}

QString ManualLink::linkText() const
{
    return m_text->text();
}

QSize ManualLink::sizeHint() const
{
    // Measured with the label's own font and margins, since a wrapping label's hint need not be
    // its one-line width.
    const QFontMetrics fm(m_text->font());
    const QMargins m = m_text->contentsMargins();
    const int text = fm.horizontalAdvance(m_text->text()) + 2 + m.left() + m.right();
    const QSize icon = m_icon->sizeHint();
    return {icon.width() + layout()->spacing() + text, std::max(icon.height(), fm.height() + m.top() + m.bottom())};
}

void ManualLink::changeEvent(QEvent* event)
{
    ManualPressable::changeEvent(event);
    // The colours are set as plain values, so a palette change has to set them again.
    if (event->type() == QEvent::PaletteChange)
        applyColor();
}

void ManualLink::applyColor()
{
    const QColor accent = Palette::of(this).accent;
    m_icon->setColor(accent);
    m_text->setColor(accent);
}
