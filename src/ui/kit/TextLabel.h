#pragma once

#include "ui/kit/KitFont.h"

#include <QColor>
#include <QLabel>

#include <optional>

// A text in one of the kit's fonts, following the text-size factor. Colour
// is the primary text colour, the secondary one, or a fixed status colour.
// With elide set the text is cut with "…" where it does not fit (its minimum
// width is then small); otherwise the label asks for room for all its text.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    TextLabel(UIText style, const QString& text = {}, QWidget* parent = nullptr);
    TextLabel(double points, QFont::Weight weight, const QString& text = {}, QWidget* parent = nullptr);

    TextLabel* weight(QFont::Weight weight);
    TextLabel* design(KitFont::Design design);
    TextLabel* secondary();
    TextLabel* wrap();
    TextLabel* elide(Qt::TextElideMode mode);
    TextLabel* selectable();
    // At most `lines` lines when wrapping; the rest is cut with "…".
    TextLabel* maxLines(int lines);

    // A fixed colour, or none for the primary text colour.
    void setColor(const std::optional<QColor>& color);
    void setSecondary(bool on);
    // Sets the text only when it changed (no re-layout otherwise).
    void setTextIfChanged(const QString& text);
    // The text may be cut on purpose (elided, or wrapped to a line limit).
    bool elides() const { return m_elide != Qt::ElideNone || m_maxLines > 0; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyFont();
    void applyColor();

    std::optional<UIText> m_style;
    double m_points = 13;
    std::optional<QFont::Weight> m_weight;
    KitFont::Design m_design = KitFont::Design::plain;
    double m_scale = 1.0;
    Qt::TextElideMode m_elide = Qt::ElideNone;
    int m_maxLines = 0;
    bool m_secondary = false;
    std::optional<QColor> m_color;
};
