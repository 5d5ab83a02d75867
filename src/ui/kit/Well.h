#pragma once

#include <QWidget>

// A sunken area behind pictures, fields and short lists: a rounded
// rectangle in the well colour with the given corner radius.
class Well : public QWidget {
    Q_OBJECT
public:
    explicit Well(double radius = 8, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};
