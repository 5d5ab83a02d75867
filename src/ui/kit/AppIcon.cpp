/*
 * Renders the application's window icon again at each text-size change, so it is not a stretched
 * pixmap.
 */
#include "ui/kit/AppIcon.h"

#include "ui/kit/UIScale.h"

#include <QApplication>
#include <QIcon>

AppIcon::AppIcon(double size, QWidget* parent)
    : QLabel(parent)
{
    UIScale::shared().watch(this, [this, size](double s) {
        const int side = qRound(size * s);
        setPixmap(QApplication::windowIcon().pixmap(side, side));
        setFixedSize(side, side);
    });
}
