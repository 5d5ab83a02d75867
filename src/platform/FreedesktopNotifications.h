#pragma once

#include "platform/SystemNotifications.h"

#include <QDBusConnection>
#include <QObject>

// Notifications through the freedesktop notification service on D-Bus
// (org.freedesktop.Notifications). Texts travel as D-Bus strings; a body is
// escaped when the server reads it as markup, so it always shows as written.
class FreedesktopNotifications : public QObject, public SystemNotifications {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QDBusConnection bus, QObject* parent = nullptr);

    // Any thread: the call is handed to this object's thread and returns at once.
    void post(const QString& title, const QString& body, const std::optional<QString>& sound) override;

private:
    void notify(const QString& title, const QString& body, const std::optional<QString>& sound);
    void unavailable(const QString& reason);

    QDBusConnection m_bus;
    std::optional<bool> m_markup; // whether the server reads bodies as markup; asked once
    bool m_reported = false;      // "not available" was logged since the last success
};
