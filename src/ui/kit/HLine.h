#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// A 1-point rule across (horizontal) or down (vertical) the space offered,
// in the hairline colour unless given one. It does not follow the text size.
class HLine : public QWidget {
    Q_OBJECT
public:
    explicit HLine(QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);
    void setColor(const std::optional<QColor>& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> m_color;
};
