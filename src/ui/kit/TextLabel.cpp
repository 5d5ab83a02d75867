/*
 * Extends QLabel with shrinking, eliding, a line limit and values that break anywhere, and keeps
 * mouse selection working on text it draws itself. The setters store a mode and refresh font,
 * colour or geometry, and the size methods report the room that mode needs. drawn() picks the
 * text, font and cut to show, placeLines() sets the lines and layOut() finds their origin;
 * painting and hit testing share these steps and so agree. Selections are positions in the whole
 * text, which drawnCursor() and wholeCursor() convert to and from the cut one.
 */
#include "ui/kit/TextLabel.h"

#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

TextLabel::TextLabel(UIText style, const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , m_style(style)
{
    // QLabel would otherwise guess the format and render text that looks like markup as rich text,
    // while the measuring here takes text() literally.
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

TextLabel* TextLabel::tertiary()
{
    m_tertiary = true;
    applyColor();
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
    // Lets a layout make the label narrower than its text, which is when eliding comes into play.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    updateGeometry();
    return this;
}

TextLabel* TextLabel::selectable()
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    return this;
}

TextLabel* TextLabel::shrink(double least)
{
    // A value of 1 means no shrinking; the tests of m_least against 1 elsewhere rely on this
    // range.
    m_least = std::clamp(least, 0.1, 1.0);
    setWordWrap(false);
    updateGeometry();
    update();
    return this;
}

TextLabel* TextLabel::typed()
{
    m_typed = true;
    setProperty("typedValue", true);
    updateGeometry();
    return this;
}

void TextLabel::setPoints(double points)
{
    // With a style set, applyFont() ignores m_points, so even an equal value must go through to
    // drop the style.
    if (m_points == points && !m_style)
        return;
    m_points = points;
    m_style.reset();
    applyFont();
}

TextLabel* TextLabel::tracking(double points)
{
    m_tracking = points;
    applyFont();
    return this;
}

TextLabel* TextLabel::maxLines(int lines)
{
    if (m_maxLines == lines)
        return this;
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
    if (m_least >= 1 && m_elide == Qt::ElideNone)
        return QLabel::minimumSizeHint();
    const QFontMetrics fm(font());
    const QFontMetrics small(fontAt(m_least));
    // A typed value can break between any two characters, so one small digit is width enough. The
    // other modes need room for an ellipsis.
    const int least = m_least < 1 ? small.horizontalAdvance(m_typed ? QStringLiteral("0") : QStringLiteral("……"))
                                  : fm.horizontalAdvance(QStringLiteral("……"));
    // Never wider than the whole text asks for: a short text stands as close
    // to what follows it as a long one.
    const QMargins m = contentsMargins();
    return {std::min(least, sizeHint().width()), lineHeight(font()) + m.top() + m.bottom()};
}

QSize TextLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (m_elide != Qt::ElideNone)
        hint.setHeight(lineHeight(font()) + contentsMargins().top() + contentsMargins().bottom());
    // Caps the height: with a line spacing of 18 and two lines, a hint of 54 becomes 36.
    if (m_maxLines > 0)
        hint.setHeight(std::min(hint.height(), QFontMetrics(font()).lineSpacing() * m_maxLines));
    return hint;
}

bool TextLabel::hasHeightForWidth() const
{
    // A typed value goes onto several lines once its smallest size is too wide, so its height
    // depends on the width even without word wrap.
    return (m_least < 1 && m_typed) || QLabel::hasHeightForWidth();
}

int TextLabel::heightForWidth(int width) const
{
    if (m_maxLines > 0 && m_least >= 1 && m_elide == Qt::ElideNone) {
        const QMargins m = contentsMargins();
        return std::min(QLabel::heightForWidth(width),
                        QFontMetrics(font()).lineSpacing() * m_maxLines + m.top() + m.bottom());
    }
    if (m_least >= 1 || !m_typed)
        return QLabel::heightForWidth(width);
    const int full = lineHeight(font());
    const int room = width - contentsMargins().left() - contentsMargins().right();
    if (fitsAt(fitFor(room), room))
        return full + contentsMargins().top() + contentsMargins().bottom();
    // Smallest size, broken onto as many lines as the value needs.
    QTextLayout layout;
    // Laid out with wrapping on, as drawn() does for this case; the lower bound of 1 keeps the
    // line width positive when the margins use up the room.
    const int tall = placeLines({text(), fontAt(m_least), true}, std::max(room, 1), layout);
    // Not less than one line at full size, so the label keeps its height when the text merely
    // shrinks.
    return std::max(full, tall) + contentsMargins().top() + contentsMargins().bottom();
}

QFont TextLabel::fontAt(double part) const
{
    if (part >= 1)
        return font();
    QFont f = font();
    f.setPointSizeF(font().pointSizeF() * part);
    return f;
}

bool TextLabel::fitsAt(double part, int width) const
{
    // Half a pixel of slack: at a width of 100, an advance of 100.4 fits and 100.6 does not.
    return QFontMetricsF(fontAt(part)).horizontalAdvance(text()) <= width + 0.5;
}

double TextLabel::fitFor(int width) const
{
    if (fitsAt(1, width))
        return 1;
    // The width does not fall quite in step with the size (hinting, letter
    // spacing), so look for the largest step that fits.
    const double full = QFontMetricsF(font()).horizontalAdvance(text());
    // Starts from the plain ratio and steps down by 0.02: a 200 wide text in 150 tries 0.75, then
    // 0.73, and so on down to m_least. The text may still be too wide there, so callers that need
    // to know ask fitsAt() again.
    double part = std::clamp(full > 0 ? width / full : 1.0, m_least, 1.0);
    while (part > m_least && !fitsAt(part, width))
        part = std::max(m_least, part - 0.02);
    return part;
}

double TextLabel::shownScale() const
{
    return m_least < 1 ? fitFor(contentsRect().width()) : 1;
}

bool TextLabel::shownWhole() const
{
    const int room = contentsRect().width();
    if (text().isEmpty())
        return true;
    if (m_least < 1) {
        if (fitsAt(fitFor(room), room))
            return true;
        return m_typed && heightForWidth(width()) <= height() + 1;
    }
    if (wordWrap())
        return QLabel::heightForWidth(width()) <= height() + 1;
    return QFontMetrics(font()).horizontalAdvance(text()) <= room + 1;
}

// Recovers from an elided string which part of the whole text is gone, by matching both ends. For
// "abcdefgh" shown as "ab…gh", two characters match in front and two behind, so cut is 2 and
// cutEnd is 6: characters 2 to 5 stand behind the "…".
TextLabel::Drawn TextLabel::cutTo(const QString& shown, const QFont& font) const
{
    Drawn d{shown, font};
    const QString& whole = text();
    if (shown == whole)
        return d;
    // What stands before and after the "…" is the whole text's own.
    qsizetype before = 0;
    // The bounds of both loops leave one character of `shown` for the "…", so the two matches
    // cannot overlap even in repetitive text.
    while (before < shown.size() - 1 && before < whole.size() && shown[before] == whole[before])
        ++before;
    qsizetype after = 0;
    while (after < shown.size() - 1 - before && after < whole.size() - before
           && shown[shown.size() - 1 - after] == whole[whole.size() - 1 - after])
        ++after;
    d.cut = before;
    d.cutEnd = whole.size() - after;
    return d;
}

// A shrinking label tries a smaller font first. If the smallest is still too wide, a typed value
// is broken over lines and kept complete, while other text is cut at the right, whatever m_elide
// says.
TextLabel::Drawn TextLabel::drawn() const
{
    const int width = contentsRect().width();
    if (m_least >= 1)
        return cutTo(QFontMetrics(font()).elidedText(text(), m_elide, width), font());
    const double part = fitFor(width);
    const QFont small = fontAt(part);
    if (fitsAt(part, width))
        return {text(), small};
    if (m_typed)
        return {text(), small, true};
    return cutTo(QFontMetrics(small).elidedText(text(), Qt::ElideRight, width), small);
}

int TextLabel::placeLines(const Drawn& d, qreal width, QTextLayout& layout) const
{
    layout.setText(d.text);
    layout.setFont(d.font);
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(d.wrap ? QTextOption::WrapAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    // Each line's ascent and descent rounded up, the font's leading between
    // two, and every baseline on a whole pixel: the ink of an underscore or a
    // descender reaches the font's full descent (of the fallback font too,
    // for Thai), and a fraction rounded away would cut it off at the bottom.
    const int leading = std::max(0, qCeil(QFontMetricsF(d.font).leading()));
    layout.beginLayout();
    int height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.lineNumber() > 0)
            height += leading;
        const int ascent = qCeil(line.ascent());
        // Shifts the line down by the rounded-off part of its ascent. With ascent 11.3 and descent
        // 3.2 the first line sits at 0.7, its baseline at 12, and the height grows to 16.
        line.setPosition(QPointF(0, height + ascent - line.ascent()));
        height += ascent + qCeil(line.descent());
    }
    layout.endLayout();
    return height;
}

int TextLabel::lineHeight(const QFont& font) const
{
    QTextLayout layout;
    return placeLines({text(), font}, 0, layout); // one line, however wide
}

QPoint TextLabel::layOut(const Drawn& d, QTextLayout& layout) const
{
    const QRect r = contentsRect();
    const int height = placeLines(d, r.width(), layout);
    int top = r.top();
    if (alignment() & Qt::AlignBottom)
        top += r.height() - height;
    else if (alignment() & Qt::AlignVCenter)
        top += (r.height() - height) / 2;
    // Only the vertical offset is added here; placeLines() has already given the horizontal
    // alignment to the layout.
    return {r.left(), top};
}

// Maps a position in the whole text to the drawn one. With cut 2 and cutEnd 6, position 7 becomes
// 4; position 4, inside the gap, becomes 2 as a start or 3 as an end, so a selection there covers
// the "…".
qsizetype TextLabel::drawnCursor(const Drawn& d, qsizetype whole, bool end)
{
    if (d.cut < 0 || whole <= d.cut)
        return whole;
    if (whole >= d.cutEnd)
        return whole - d.cutEnd + d.cut + 1;
    return end ? d.cut + 1 : d.cut; // inside what the "…" stands for
}

qsizetype TextLabel::wholeCursor(const Drawn& d, qsizetype drawn)
{
    // The reverse step: with cut 2 and cutEnd 6, drawn position 3, just after the "…", gives 6.
    if (d.cut < 0 || drawn <= d.cut)
        return drawn;
    return drawn - d.cut - 1 + d.cutEnd;
}

qsizetype TextLabel::cursorAt(const QPointF& at) const
{
    const Drawn d = drawn();
    QTextLayout layout;
    const QPoint origin = layOut(d, layout);
    const QPointF p = at - origin;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // A point below the last line counts as on it, so a drag past the bottom still finds a
        // position.
        if (p.y() < line.y() + line.height() || i == layout.lineCount() - 1)
            return wholeCursor(d, line.xToCursor(p.x()));
    }
    return 0;
}

double TextLabel::firstBaseline() const
{
    QTextLayout layout;
    const QPoint origin = layOut(drawsLine() ? drawn() : Drawn{text(), font(), wordWrap()}, layout);
    return layout.lineCount() > 0 ? origin.y() + layout.lineAt(0).y() + layout.lineAt(0).ascent() : contentsRect().top();
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    // Without eliding, shrinking or a line limit, QLabel paints the text itself.
    if (m_elide == Qt::ElideNone && m_maxLines == 0 && m_least >= 1)
        return QLabel::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    if (!drawsLine())
        return paintLines(p);
    const Drawn d = drawn();
    QTextLayout layout;
    const QPoint origin = layOut(d, layout);
    QList<QTextLayout::FormatRange> selection;
    if (hasSelectedText()) {
        const qsizetype from = selectionStart();
        const qsizetype start = drawnCursor(d, from, false);
        const qsizetype end = drawnCursor(d, from + selectedText().size(), true);
        QTextLayout::FormatRange range{int(start), int(end - start), {}};
        range.format.setBackground(palette().brush(QPalette::Highlight));
        range.format.setForeground(palette().brush(QPalette::HighlightedText));
        selection.append(range);
    }
    layout.draw(&p, origin, selection);
}

void TextLabel::paintLines(QPainter& p) const
{
    // Wrapped, at most m_maxLines lines; the last one shown ends in "…".
    const QRect r = contentsRect();
    const QFontMetrics fm(font());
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
        // The last allowed line takes all the remaining text, so that elidedText() sees the
        // overflow and adds the "…" only when the rest does not fit. simplified() then folds line
        // breaks into spaces, as this rest is drawn on one line.
        const QString piece = text().mid(line.textStart(), last ? -1 : line.textLength());
        const QString shown = last ? fm.elidedText(piece.simplified(), Qt::ElideRight, r.width()) : piece;
        // Each line placed by the label's own alignment.
        const int w = fm.horizontalAdvance(shown.trimmed());
        int x = r.left();
        if (alignment() & Qt::AlignHCenter)
            x += (r.width() - w) / 2;
        else if (alignment() & Qt::AlignRight)
            x += r.width() - w;
        p.drawText(QPoint(x, r.top() + y + fm.ascent()), shown.trimmed());
        y += fm.lineSpacing();
    }
    layout.endLayout();
}

void TextLabel::mousePressEvent(QMouseEvent* event)
{
    if (!selectsItself() || event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_anchor = cursorAt(event->position());
    setSelection(int(m_anchor), 0);
    event->accept();
}

void TextLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!selectsItself() || m_anchor < 0 || !(event->buttons() & Qt::LeftButton))
        return QLabel::mouseMoveEvent(event);
    // The length is negative when the pointer is before the anchor: anchor 5 and pointer 2 give
    // -3, which selects backwards.
    setSelection(int(m_anchor), int(cursorAt(event->position()) - m_anchor));
    event->accept();
}

void TextLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!selectsItself() || event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    m_anchor = -1;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only platforms with a separate mouse selection take the text; the normal clipboard is left
    // alone.
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
    event->accept();
}

void TextLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!selectsItself() || event->button() != Qt::LeftButton)
        return QLabel::mouseDoubleClickEvent(event);
    // The word under the pointer.
    const qsizetype at = cursorAt(event->position());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text());
    words.setPosition(at);
    // A position already at a word's start stays; otherwise the finder steps back, with -1 at the
    // text's edge turned into 0. In "foo bar", position 5 gives start 4 and end 7. That step moves
    // the finder, hence the second setPosition().
    const qsizetype start = (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
        ? at
        : std::max<qsizetype>(words.toPreviousBoundary(), 0);
    words.setPosition(at);
    const qsizetype next = words.toNextBoundary();
    const qsizetype end = next < 0 ? text().size() : next;
    setSelection(int(start), int(end - start));
    event->accept();
}

void TextLabel::applyFont()
{
    QFont f = m_style ? KitFont::text(*m_style, m_scale, m_weight, m_design)
                      : KitFont::sized(m_points, m_scale, m_weight.value_or(QFont::Normal), m_design);
    if (m_tracking != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, m_tracking * m_scale);
    // An unchanged font is not set again, which spares a needless font change event.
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
    else if (m_tertiary)
        own.setColor(QPalette::WindowText, Palette::of(this).tertiary);
    setPalette(own);
    // Setting a role tells the children of a palette change even when the
    // role stays: only a new one is set.
    const QPalette::ColorRole role = m_secondary && !m_color ? QPalette::PlaceholderText : QPalette::WindowText;
    if (foregroundRole() != role)
        setForegroundRole(role);
}

// applyColor() sets the palette and so can bring this event again. The colour comparison ends that
// loop, as the label then already carries the new tertiary colour.
void TextLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The tertiary colour is made from the look's secondary one: a new look
    // (light or dark) makes it anew.
    if (event->type() == QEvent::PaletteChange && m_tertiary && !m_color
        && palette().color(QPalette::WindowText) != Palette::of(this).tertiary)
        applyColor();
}
