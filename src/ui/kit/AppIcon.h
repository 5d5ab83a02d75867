#pragma once

#include <QLabel>

// The application's own icon, the one its windows and menu entry carry, in a
// square of `size` points × the text-size factor.
class AppIcon : public QLabel {
    Q_OBJECT
public:
    explicit AppIcon(double size, QWidget* parent = nullptr);
};
