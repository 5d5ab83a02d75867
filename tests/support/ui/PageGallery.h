#pragma once

#include "status/OverviewSnapshot.h"
#include "ui/window/StatusItem.h"

#include <QList>
#include <QPalette>
#include <QString>

#include <functional>
#include <memory>

class MainWindow;

// Every page of the main window drawn from its demo snapshots, in light and
// dark, at the smallest, default and largest text size, each in the narrowest
// window and again at its wide page widths.
namespace PageGallery {

struct Shot {
    QString tab;
    QString state;
    // The page's width in points (× the text-size factor); 0: the narrowest
    // window.
    int width = 0;
};

// Every tab and demo state that has a picture.
QList<Shot> shots();
// The overview's pictured states and their snapshots.
QStringList overviewStates();
OverviewSnapshot overviewDemo(const QString& state);
// The status menu's pictured states and what it shows in each.
QStringList trayStates();
StatusItem::State trayDemo(const QString& state);
QList<double> sizes();
QPalette palette(bool dark);
// A main window showing `shot`, laid out tall enough for its whole page.
std::unique_ptr<MainWindow> window(const Shot& shot);
// "<tab>-<state>[-w<width>]-<light|dark>-<percent>.png"
QString fileName(const Shot& shot, bool dark, double size);

} // namespace PageGallery
