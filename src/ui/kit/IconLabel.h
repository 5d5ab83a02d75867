#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// One symbol of the icon table drawn as text in the icon font, `points` ×
// the text-size factor high, centred in a square (or in `boxWidth` points).
// Colour: the primary text colour, the secondary or tertiary one, or a fixed
// colour.
class IconLabel : public QWidget {
    Q_OBJECT
public:
    IconLabel(const QString& symbol, double points, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return m_symbol; }
    void setColor(const std::optional<QColor>& color);
    void setSecondary(bool on);
    void setTertiary(bool on);
    // The colour the symbol is drawn in, in the present look.
    QColor shownColor() const;
    // The box's width in points before scaling (default: the icon's size).
    void setBoxWidth(double points);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_points;
    double m_box = 0;
    double m_scale = 1;
    bool m_secondary = false;
    bool m_tertiary = false;
    std::optional<QColor> m_color;
};
