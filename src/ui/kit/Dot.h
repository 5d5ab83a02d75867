#pragma once

#include "core/Health.h"

#include <QColor>
#include <QWidget>

// The status light: a circle 8 × the text-size factor across in the state's
// colour, with a ring at 25 % on its edge.
class Dot : public QWidget {
    Q_OBJECT
public:
    explicit Dot(Health::State state = Health::State::unknown, QWidget* parent = nullptr);
    void setState(Health::State state);
    // A fixed colour instead of a health state's.
    void setColor(const QColor& color);
    Health::State state() const { return m_state; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Health::State m_state;
    QColor m_color;
    double m_scale = 1;
};
