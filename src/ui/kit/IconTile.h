#pragma once

#include <QColor>
#include <QWidget>

// A square of `size` × the text-size factor holding a rounded tile with a
// symbol on it. Solid: a gentle top-to-bottom gradient of the colour with a
// white symbol (radius 0.24 × side, symbol 0.44 × size, semibold). Tint: the
// colour at 14 % with the symbol in the colour (radius 0.27, symbol 0.52).
// Plain: an untinted tile, the well colour with the symbol in the secondary
// text colour (the colour is not used).
class IconTile : public QWidget {
    Q_OBJECT
public:
    enum class Look { solid, tint, plain };

    IconTile(const QString& symbol, const QColor& color, double size = 40, Look look = Look::solid,
             QWidget* parent = nullptr);

    void set(const QString& symbol, const QColor& color);
    void setLook(Look look);
    Look look() const { return m_look; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_color;
    double m_size;
    Look m_look;
    double m_scale = 1;
};
