#pragma once

#include <QColor>
#include <QWidget>

// A 6-point progress bar across the width offered: a well-coloured track and
// a fill of fraction × width (fraction held to 0…1, NaN as 0), never
// narrower than 6 points.
class ThinBar : public QWidget {
    Q_OBJECT
public:
    ThinBar(double fraction, const QColor& color, QWidget* parent = nullptr);
    void set(double fraction, const QColor& color);
    // The fill's width in a bar `width` points wide.
    static double fillWidth(double fraction, double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
    QColor m_color;
};
