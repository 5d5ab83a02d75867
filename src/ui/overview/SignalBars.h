#pragma once

#include <QWidget>

// Four bars of rising height (4, 7, 10, 14 × the factor, 3 wide, 2 apart);
// the first `level` lit in the colour, the rest dim.
class SignalBars : public QWidget {
    Q_OBJECT
public:
    explicit SignalBars(QWidget* parent = nullptr);
    void set(int level, const QColor& color);
    int level() const { return m_level; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_level = 0;
    QColor m_color;
    double m_scale = 1;
};
