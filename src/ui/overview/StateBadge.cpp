/*
 * Paints a state as a coloured disc with a glyph, both as a widget of its own and, through the
 * static paint(), onto another widget's painter. Both ways share color() and glyph(), so a state
 * looks alike wherever it is drawn.
 */
#include "ui/overview/StateBadge.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/Icons.h"

StateBadge::StateBadge(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The factor is multiplied in before px(), which gets 1 instead, so the disc grows but the
    // ring doesn't: factor 1.5 gives 25.5 + 4 = 29.5.
    Boxes::scaled(this, [this](double s) {
        m_scale = s;
        // The ring reaches 2 points beyond the disc on every side.
        setFixedSize(Boxes::px(17 * s + 4, 1), Boxes::px(17 * s + 4, 1));
        update();
    });
}

void StateBadge::set(Health::State state)
{
    if (m_state == state)
        return;
    m_state = state;
    update();
}

QColor StateBadge::color(Health::State state)
{
    return Palette::health(state);
}

QString StateBadge::glyph(Health::State state)
{
    switch (state) {
    case Health::State::ok:
        return QStringLiteral("checkmark");
    case Health::State::warn:
        return QStringLiteral("exclamationmark");
    case Health::State::bad:
        return QStringLiteral("xmark");
    default:
        return QStringLiteral("ellipsis");
    }
}

void StateBadge::paint(QPainter& p, const QRectF& disc, Health::State state, const QColor& ring, double glyphPoints,
                       double s)
{
    // The painter may belong to a caller that goes on drawing, so its pen, brush and font are put
    // back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A 2-point line centred 1 point outside the disc: it covers 2 points
    // beyond the disc's edge.
    p.setPen(QPen(ring, 2));
    p.setBrush(color(state));
    p.drawEllipse(disc.adjusted(-1, -1, 1, 1));
    p.setPen(Qt::white);
    p.setFont(KitFont::icons(glyphPoints * 1.3, s));
    p.drawText(disc, Qt::AlignCenter, Icons::material(glyph(state)));
    p.restore();
}

void StateBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The inset of 2 leaves room for the ring that paint() draws outside the given disc.
    paint(p, QRectF(2, 2, width() - 4, height() - 4), m_state, Palette::of(this).page, 8, m_scale);
}
