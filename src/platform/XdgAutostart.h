#pragma once

#include <QString>

// Starting a program when the user logs in, as an XDG autostart entry
// (<config home>/autostart/<id>.desktop), which desktop sessions run at login.
class XdgAutostart {
public:
    // `configHome` is the user's XDG config folder; `id` names the entry's file.
    XdgAutostart(QString configHome, QString id);

    QString entryPath() const;

    // The entry exists and is neither hidden nor disabled.
    bool isEnabled() const;
    // Writes the entry (atomically) to start `executable` under `name`. False
    // with the reason in `error` when the entry cannot be written.
    bool enable(const QString& name, const QString& executable, QString* error);
    // Removes the entry; false with the reason when it stays.
    bool disable(QString* error);

private:
    QString m_configHome;
    QString m_id;
};
