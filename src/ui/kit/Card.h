#pragma once

#include <QColor>
#include <QFrame>

#include <optional>

class QVBoxLayout;

// A rounded card holding a column of content. The settings look has radius
// 12, a tint layer at 9 % and a tint border at 45 %; the overview look has
// radius 14, no padding of its own, 8 % and 35 %. An untinted card has the
// card colour and a hairline border. With `fill` it takes all the height it
// is offered.
class Card : public QFrame {
    Q_OBJECT
public:
    enum class Look { settings, overview };

    explicit Card(QWidget* parent = nullptr, Look look = Look::settings, int padding = 16);

    QVBoxLayout* body() const { return m_body; }
    void setTint(const std::optional<QColor>& tint);
    void setFill(bool fill);

    // Draws the card shape: fill, optional tint layer and a 1-point border
    // just inside the edge.
    static void paintShape(QPainter& p, const QRectF& rect, double radius, const QColor& fill,
                           const std::optional<QColor>& tint, double tintOpacity, const QColor& border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    QVBoxLayout* m_body;
    std::optional<QColor> m_tint;
};
