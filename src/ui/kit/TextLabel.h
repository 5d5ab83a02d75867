#pragma once

#include "ui/kit/KitFont.h"

#include <QColor>
#include <QLabel>

#include <optional>

class QTextLayout;

// A text in one of the kit's fonts, following the text-size factor. Colour
// is the primary text colour, the secondary or tertiary one, or a fixed
// status colour.
// With elide set the text is cut with "…" where it does not fit (its minimum
// width is then small); with shrink set a one-line text is drawn smaller, down
// to the given part of its size, before it is cut; otherwise the label asks
// for room for all its text. A typed value (an address, port, user name or
// password the user copies by eye) is never cut: once it is as small as it
// may be, it breaks onto further lines instead.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    TextLabel(UIText style, const QString& text = {}, QWidget* parent = nullptr);
    TextLabel(double points, QFont::Weight weight, const QString& text = {}, QWidget* parent = nullptr);

    TextLabel* weight(QFont::Weight weight);
    TextLabel* design(KitFont::Design design);
    TextLabel* secondary();
    // The faint colour of marks between texts; it follows the look.
    TextLabel* tertiary();
    TextLabel* wrap();
    TextLabel* elide(Qt::TextElideMode mode);
    TextLabel* selectable();
    // One line, drawn down to `least` (0 < least ≤ 1) of its size to fit.
    TextLabel* shrink(double least);
    // A value the user types somewhere else after reading it here.
    TextLabel* typed();
    // Extra space between letters, in points × the text-size factor.
    TextLabel* tracking(double points);
    // At most `lines` lines when wrapping; the rest is cut with "…".
    TextLabel* maxLines(int lines);

    // A fixed colour, or none for the primary text colour.
    void setColor(const std::optional<QColor>& color);
    void setSecondary(bool on);
    // Another base size in points (the text-size factor still applies).
    void setPoints(double points);
    // Sets the text only when it changed (no re-layout otherwise).
    void setTextIfChanged(const QString& text);
    // The text may be cut on purpose (elided, or wrapped to a line limit).
    bool elides() const { return !m_typed && (m_elide != Qt::ElideNone || m_maxLines > 0 || m_least < 1); }
    bool isTyped() const { return m_typed; }
    // Whether all of the text shows at the label's present size.
    bool shownWhole() const;
    // The part of its full size the text is drawn at now (1 unless shrunk).
    double shownScale() const;
    // Where the first line's baseline lies, from the label's top edge.
    double firstBaseline() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The text as the label draws it itself: the characters, their font,
    // whether they break onto lines, and which part of the whole text a
    // "…" stands for (from `cut` up to `cutEnd`; `cut` -1 when none).
    struct Drawn {
        QString text;
        QFont font;
        bool wrap = false;
        qsizetype cut = -1;
        qsizetype cutEnd = 0;
    };
    // Drawn by the label itself on one line, or broken anywhere (not the
    // wrapped text with a line limit, and not plain text QLabel draws).
    bool drawsLine() const { return m_least < 1 || m_elide != Qt::ElideNone; }
    bool selectsItself() const { return drawsLine() && (textInteractionFlags() & Qt::TextSelectableByMouse); }
    Drawn drawn() const;
    Drawn cutTo(const QString& shown, const QFont& font) const;
    // Lays `d` out in lines `width` wide and gives their height in pixels.
    int placeLines(const Drawn& d, qreal width, QTextLayout& layout) const;
    // The height of the whole text on one line in `font`.
    int lineHeight(const QFont& font) const;
    // Lays `d` out in the contents rectangle and gives its top-left corner.
    QPoint layOut(const Drawn& d, QTextLayout& layout) const;
    // Cursor positions between the whole text and the drawn one.
    static qsizetype drawnCursor(const Drawn& d, qsizetype whole, bool end);
    static qsizetype wholeCursor(const Drawn& d, qsizetype drawn);
    qsizetype cursorAt(const QPointF& at) const;
    void paintLines(QPainter& p) const;

    void applyFont();
    void applyColor();
    QFont fontAt(double part) const;
    // The largest part of the full size, not below m_least, at which the
    // text fits in one line `width` wide; m_least when none fits.
    double fitFor(int width) const;
    bool fitsAt(double part, int width) const;

    std::optional<UIText> m_style;
    double m_points = 13;
    std::optional<QFont::Weight> m_weight;
    KitFont::Design m_design = KitFont::Design::plain;
    double m_scale = 1.0;
    Qt::TextElideMode m_elide = Qt::ElideNone;
    int m_maxLines = 0;
    double m_least = 1;
    double m_tracking = 0;
    bool m_typed = false;
    bool m_secondary = false;
    bool m_tertiary = false;
    std::optional<QColor> m_color;
    qsizetype m_anchor = -1; // where a mouse selection began
};
