#include "ui/kit/TextLabel.h"

#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

TextLabel::TextLabel(UIText style, const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , m_style(style)
{
    setTextFormat(Qt::PlainText);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        applyFont();
    });
    applyColor();
}

TextLabel::TextLabel(double points, QFont::Weight weight, const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , m_points(points)
    , m_weight(weight)
{
    setTextFormat(Qt::PlainText);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        applyFont();
    });
    applyColor();
}

TextLabel* TextLabel::weight(QFont::Weight weight)
{
    m_weight = weight;
    applyFont();
    return this;
}

TextLabel* TextLabel::design(KitFont::Design design)
{
    m_design = design;
    applyFont();
    return this;
}

TextLabel* TextLabel::secondary()
{
    setSecondary(true);
    return this;
}

TextLabel* TextLabel::wrap()
{
    setWordWrap(true);
    return this;
}

TextLabel* TextLabel::elide(Qt::TextElideMode mode)
{
    m_elide = mode;
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    updateGeometry();
    return this;
}

TextLabel* TextLabel::selectable()
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    return this;
}

TextLabel* TextLabel::maxLines(int lines)
{
    m_maxLines = lines;
    setWordWrap(true);
    updateGeometry();
    return this;
}

void TextLabel::setColor(const std::optional<QColor>& color)
{
    if (m_color == color)
        return;
    m_color = color;
    applyColor();
}

void TextLabel::setSecondary(bool on)
{
    if (m_secondary == on)
        return;
    m_secondary = on;
    applyColor();
}

void TextLabel::setTextIfChanged(const QString& text)
{
    if (this->text() != text)
        setText(text);
}

QSize TextLabel::minimumSizeHint() const
{
    if (m_elide == Qt::ElideNone)
        return QLabel::minimumSizeHint();
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(QStringLiteral("……")), fm.height()};
}

QSize TextLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (m_elide != Qt::ElideNone)
        hint.setHeight(QFontMetrics(font()).height());
    if (m_maxLines > 0)
        hint.setHeight(std::min(hint.height(), QFontMetrics(font()).lineSpacing() * m_maxLines));
    return hint;
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    if (m_elide == Qt::ElideNone && m_maxLines == 0)
        return QLabel::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect();
    const QFontMetrics fm(font());
    if (m_elide != Qt::ElideNone) {
        const QString shown = fm.elidedText(text(), m_elide, r.width());
        p.drawText(r, static_cast<int>(alignment()) | Qt::TextSingleLine, shown);
        return;
    }
    // Wrapped, at most m_maxLines lines; the last one shown ends in "…".
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int y = 0;
    for (int n = 0; n < m_maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(r.width());
        const bool last = n == m_maxLines - 1;
        const QString piece = text().mid(line.textStart(), last ? -1 : line.textLength());
        p.drawText(QPoint(r.left(), r.top() + y + fm.ascent()),
                   last ? fm.elidedText(piece.simplified(), Qt::ElideRight, r.width()) : piece);
        y += fm.lineSpacing();
    }
    layout.endLayout();
}

void TextLabel::applyFont()
{
    const QFont f = m_style ? KitFont::text(*m_style, m_scale, m_weight, m_design)
                            : KitFont::sized(m_points, m_scale, m_weight.value_or(QFont::Normal), m_design);
    if (f != font())
        setFont(f);
}

void TextLabel::applyColor()
{
    // Only the text role is our own; every other colour follows the window,
    // so a light/dark switch reaches the label by itself.
    QPalette own;
    if (m_color)
        own.setColor(QPalette::WindowText, *m_color);
    setPalette(own);
    setForegroundRole(m_secondary && !m_color ? QPalette::PlaceholderText : QPalette::WindowText);
}
