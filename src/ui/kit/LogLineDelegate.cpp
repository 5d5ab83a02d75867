/*
 * Measures and paints log rows straight from the model's display text, parsing the raw line each
 * time. Measuring and painting share the same column arithmetic and the same three-line layout,
 * which keeps the painted text within the height that was reserved. Heights are cached under the
 * raw line, so the cache holds for just one width and one scale and is emptied when either
 * changes.
 */
#include "ui/kit/LogLineDelegate.h"

#include "ui/kit/Icons.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/LogLine.h"
#include "ui/kit/Palette.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int spacing = 8;
constexpr int maxLines = 3;

QFont timeFont(double s)
{
    return KitFont::sized(11, s, QFont::Normal, KitFont::Design::mono);
}

QFont textFont(double s)
{
    return KitFont::sized(12, s);
}

// Lines span the list's visible width.
int rowWidth(const QStyleOptionViewItem& option)
{
    // The viewport's width is used because sizes are asked for before the rows have their
    // rectangles.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

QColor toneColor(LogLine::Tone tone, const Palette& look)
{
    switch (tone) {
    case LogLine::Tone::orange: return Palette::orange();
    case LogLine::Tone::green: return Palette::green();
    case LogLine::Tone::accent: return Palette::blue();
    case LogLine::Tone::secondary: break;
    }
    return look.secondary;
}

} // namespace

LogLineDelegate::LogLineDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void LogLineDelegate::setScale(double scale)
{
    if (m_scale == scale)
        return;
    m_scale = scale;
    // Only the cache is dropped here; the view must be told to lay its rows out again, as LogList
    // does after calling this.
    m_heights.clear();
}

LogLineDelegate::Columns LogLineDelegate::columns(int width) const
{
    Columns c;
    c.time = QFontMetrics(timeFont(m_scale)).horizontalAdvance(QStringLiteral("00:00:00"));
    // Rounded up so the symbol is not squeezed: scale 1 gives max(14, 12.65) = 14, scale 1.25
    // gives 17.5 and so 18.
    c.icon = static_cast<int>(std::ceil(std::max(14 * m_scale, 11 * m_scale * 1.15)));
    // With a time column of 60 and an icon box of 14 the text starts at 60 + 8 + 14 + 8 = 90,
    // leaving 310 of a 400-wide row. The width is held at 1 or more for very narrow lists.
    c.text = c.time + spacing + c.icon + spacing;
    c.width = std::max(1, width - c.text);
    return c;
}

void LogLineDelegate::layOut(QTextLayout& layout, int width) const
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Keeps the shaped glyphs, so that the lines can be drawn after layout without shaping the
    // text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

QSize LogLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = rowWidth(option);
    // The key holds no width, so heights measured at another width must go before the lookup
    // below.
    if (width != m_measuredWidth) {
        m_measuredWidth = width;
        m_heights.clear();
    }
    const QString raw = index.data(Qt::DisplayRole).toString();
    auto found = m_heights.constFind(raw);
    if (found == m_heights.cend()) {
        const LogLine line = LogLine::parse(raw);
        QTextLayout layout(line.text, textFont(m_scale));
        layOut(layout, columns(width).width);
        const int text = static_cast<int>(std::ceil(layout.boundingRect().height()));
        const int time = QFontMetrics(timeFont(m_scale)).height();
        // The time can be taller than a short text, so the larger of the two counts. The gap is
        // part of the row's height, and painting leaves it blank at the bottom.
        found = m_heights.insert(raw, std::max(text, time) + gap);
    }
    return {width, *found};
}

void LogLineDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Palette look = Palette::of(option.widget);
    const LogLine line = LogLine::parse(index.data(Qt::DisplayRole).toString());
    const QRect r = option.rect;
    const Columns c = columns(r.width());
    p->save();
    p->setRenderHint(QPainter::TextAntialiasing);
    if (option.state & QStyle::State_Selected)
        p->fillRect(r.adjusted(0, 0, 0, -gap), Palette::alpha(look.accent, 0.18));

    const QFont text = textFont(m_scale);
    QTextLayout layout(line.text, text);
    layOut(layout, c.width);
    const int lineCount = layout.lineCount();
    // The first text line's baseline is the row's.
    const qreal ascent = lineCount > 0 ? layout.lineAt(0).ascent() : QFontMetricsF(text).ascent();
    const qreal firstHeight = lineCount > 0 ? layout.lineAt(0).height() : QFontMetricsF(text).height();
    const qreal baseline = r.top() + ascent;

    const QFont time = timeFont(m_scale);
    p->setFont(time);
    p->setPen(look.secondary);
    // Drawing at a point puts the baseline there, which lines the smaller time font up with the
    // text.
    p->drawText(QPointF(r.left(), baseline), line.time);

    const QFont icon = KitFont::icons(11, m_scale);
    p->setFont(icon);
    p->setPen(toneColor(line.tone, look));
    // Centred in the height of the first text line, not of the row, so the symbol stays beside the
    // time when the text wraps.
    p->drawText(QRectF(r.left() + c.time + spacing, r.top(), c.icon, firstHeight), Qt::AlignCenter,
                Icons::material(line.symbol));

    p->setPen(look.text);
    p->setFont(text);
    const QPointF origin(r.left() + c.text, r.top());
    for (int n = 0; n < lineCount; ++n) {
        const QTextLine l = layout.lineAt(n);
        // If the third line covers characters 160 to 239 of a 300-character text, 240 < 300 marks
        // it as cut; a text ending exactly on that line is drawn whole.
        const bool cut = n == maxLines - 1 && l.textStart() + l.textLength() < line.text.size();
        if (!cut) {
            l.draw(p, origin);
            continue;
        }
        // The last line shown ends in "…" when text is left over.
        const QString rest = line.text.mid(l.textStart());
        // Elides everything from the start of this line, not just the part that fitted, as the
        // overflow is what makes "…" appear.
        const QString elided = QFontMetrics(text).elidedText(rest, Qt::ElideRight, c.width);
        p->drawText(QPointF(origin.x(), origin.y() + l.y() + l.ascent()), elided);
    }
    p->restore();
}
