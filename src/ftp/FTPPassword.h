#pragma once

#include "platform/CredentialStore.h"

#include <QObject>
#include <QString>

#include <functional>

class SettingsStore;

// The cameras' FTP password. Kept in the system's credential store; where
// the session has no store, or the store refuses a new password, kept in a
// private file of the application (owner-only, used again at the next
// start) and moved into the store once it takes it. A store that cannot be
// read (locked) may hold the cameras' password: it is never overwritten, and
// a password made meanwhile is kept nowhere. Never kept in the settings: a
// copy there from an earlier installation is moved out. Everything here
// answers later: nothing waits for the store or the disk, and `known()`
// turns true once the password can be used.
class FTPPassword final : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString& text)>;

    // Starts reading the password (or making a new one); `keptFile` is the
    // private file for a password the store would not take.
    FTPPassword(SettingsStore& settings, CredentialStore& credentials, QString keptFile, Log log,
                QObject* parent = nullptr);

    // Empty until known.
    QString value() const { return m_value; }
    bool known() const { return m_known; }
    // A Thai text, shown beside the password, when the credential store does
    // not keep it (and where it is kept instead); empty otherwise.
    QString storeError() const { return m_storeError; }

    void regenerate();
    // Eight characters that cannot be mistaken for one another.
    static QString random();

signals:
    void changed();
    void knownChanged(); // once, when the password first becomes known
    void storeErrorChanged();

private:
    // Where the current value is kept.
    enum class Kept {
        store,   // in the credential store
        unsaved, // not yet taken by the store (perhaps in the private file)
        unread,  // the store could not be read: it may hold another password
    };

    void loaded(const QString& filed);
    void readStore();
    void stored(const CredentialStore::Result& read);
    void adopt(const QString& password, Kept kept);
    void keep(const QString& password);
    void keepInFile(const QString& password, const CredentialStore::Result& refused);
    // The store may take or give the password now.
    void storeChanged();
    void setStoreError(const QString& text, const QString& reason);

    SettingsStore& m_settings;
    CredentialStore& m_credentials;
    const QString m_keptFile;
    const Log m_log;
    QString m_value;
    Kept m_kept = Kept::unread;
    bool m_known = false;
    bool m_asking = false; // a read or write of the store is under way
    QString m_storeError;
};
