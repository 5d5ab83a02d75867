#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

// A button whose whole rectangle is clickable and whose look is the
// widgets laid out inside it, drawn over an optional rounded fill: the
// manual's table-of-contents rows, question rows and links.
class ManualPressable : public QAbstractButton {
    Q_OBJECT
public:
    explicit ManualPressable(QWidget* parent = nullptr);

    void setFill(const std::optional<QColor>& fill, double radius = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_fill;
    double m_radius = 0;
};
