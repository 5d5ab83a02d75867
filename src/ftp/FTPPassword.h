#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CredentialStore;
class SettingsStore;

// The cameras' FTP password: kept in the system's credential store (moved
// there from the settings of an earlier installation), made anew on demand,
// and held for this run only while the store cannot keep it.
class FTPPassword final : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString& text)>;

    // Reads the password, or makes and keeps a new one.
    FTPPassword(SettingsStore& settings, CredentialStore& credentials, Log log, QObject* parent = nullptr);

    QString value() const { return m_value; }
    // A Thai text when the credential store could not keep the password;
    // empty otherwise.
    QString storeError() const { return m_storeError; }

    void regenerate();
    // Eight characters that cannot be mistaken for one another.
    static QString random();

signals:
    void changed();
    void storeErrorChanged();

private:
    void load();
    void keep(const QString& password);
    void setStoreProblem(const QString& reason);

    SettingsStore& m_settings;
    CredentialStore& m_credentials;
    const Log m_log;
    QString m_value;
    QString m_storeError;
};
