#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

// A plain container drawn as a rounded rectangle: a fill and an optional
// 1-point border inside the edge, both chosen when it paints (so they follow
// the light or dark look), the radius in points × the text-size factor.
class FTPBox : public QWidget {
    Q_OBJECT
public:
    using Colour = std::function<QColor(const QWidget*)>;

    explicit FTPBox(double radius, Colour fill, Colour border = {}, QWidget* parent = nullptr);
    void setFill(Colour fill);
    void setBorder(Colour border);
    // A radius of 0 gives a square-cornered box.
    static void paint(QPainter& p, const QRectF& rect, double radius, const QColor& fill, const QColor& border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    Colour m_fill;
    Colour m_border;
    double m_scale = 1;
};
