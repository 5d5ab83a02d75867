#pragma once

#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QVariantMap>

// One running copy through a well-known name on the session bus. The
// running copy serves the desktop's standard application interface
// (org.freedesktop.Application) under that name, so a later launch, or the
// desktop itself, calls Activate to bring its window forward. The bus
// releases the name when the process ends, however it ends.
class DBusSingleInstance : public SingleInstance {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // `name` is the application's identifier ("app.vorbel.vivadi").
    DBusSingleInstance(QDBusConnection bus, QString name, QObject* parent = nullptr);
    ~DBusSingleInstance() override;

    Claim claim() override;
    void activateRunning(std::function<void(bool answered)> done) override;

    // The object path that belongs to `name` ("/app/vorbel/vivadi").
    static QString objectPath(const QString& name);

public slots:
    // The standard interface's method; `platformData` carries nothing we use.
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

private:
    QDBusConnection m_bus;
    QString m_name;
    bool m_registered = false;
};
