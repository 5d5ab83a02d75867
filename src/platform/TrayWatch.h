#pragma once

#include <QObject>

// Whether the desktop offers a tray that can hold the status icon, told
// again whenever that changes: a panel or a desktop extension that starts
// after the application brings one, one that stops takes it away. Main
// thread.
class TrayWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool available() const = 0;

signals:
    void availableChanged(bool available);
};
