#pragma once

#include "ftp/StandInReason.h"
#include "platform/CredentialStore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class SettingsStore;

// The cameras' FTP password. The system's credential store (the keyring)
// keeps it, and a password the keyring holds always wins. A private file of
// the application keeps it only while the session has no secret service at
// all, or while its secret service has no keyring to keep it in; a keyring
// that holds none takes the file's password, and the file goes. A keyring
// that cannot be read (locked, or its service does not answer) may hold the
// cameras' password: it is never overwritten, and a stand-in serves, kept
// nowhere, until it can be read; `check()` looks again. Once the password
// has lived in a keyring (the settings note that fact, never the password),
// a start without a secret service is the same: the keyring is out of reach,
// not gone, and its password comes back with it. A password an earlier
// installation left in the settings moves only into an empty keyring (or the
// file, without a secret service). Everything here answers later: nothing
// waits for the store or the disk, and `known()` turns true once the
// password can be used. Every change of where the password comes from is
// logged, never the password.
class FTPPassword final : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString& text)>;

    // A text beside the password while a stand-in serves: the keyring is
    // locked, out of reach, or does not answer.
    static const QString standInNote;
    static const QString unreachableNote;
    static const QString noAnswerNote;
    // Beside the password the private file keeps because the secret service
    // has no keyring to keep it in.
    static const QString noCollectionNote;
    // Set once the password has lived in a keyring: a boolean, absent in
    // older settings (false).
    static const QString keyringKey;

    // Starts reading the password (or making a new one); `keptFile` is the
    // private file for sessions without a secret service. `log` writes a
    // line of the FTP log; `tell` shows a problem on the FTP page.
    FTPPassword(SettingsStore& settings, CredentialStore& credentials, QString keptFile, Log log, Log tell,
                QObject* parent = nullptr);

    // Empty until known.
    QString value() const { return m_value; }
    bool known() const { return m_known; }
    // A Thai text, shown beside the password, when the credential store does
    // not keep it (and where it is kept instead); empty otherwise.
    QString storeError() const { return m_storeError; }
    // The keyring could not be read: the password is a stand-in, and the
    // cameras' own comes back once the keyring can be read.
    bool standIn() const { return standInOf(m_source).has_value(); }
    // Why, while a stand-in serves.
    StandInReason standInReason() const { return standInOf(m_source).value_or(StandInReason::locked); }

    void regenerate();
    // Looks at the keyring again while a stand-in serves, asking nothing of
    // the user (the server does so every 15 s): one unlocked, or whose
    // service came back or answers again, gives the cameras' password back.
    void check();
    // Eight characters that cannot be mistaken for one another.
    static QString random();

signals:
    void changed();
    void knownChanged(); // once, when the password first becomes known
    void storeErrorChanged();
    void standInChanged(); // also when a stand-in's reason changes

private:
    // Where the current value comes from.
    enum class Source {
        none,     // not known yet
        keyring,  // the credential store holds it
        file,     // the private file holds it (a session without a secret service)
        settings, // an earlier installation's, on its way into a store
        made,     // made here, not yet taken by a store
        standIn,  // the store could not be read (locked): it may hold the cameras' password
        unreachable, // no secret service, where a keyring kept the password: a stand-in
        noAnswer, // the store did not answer: it may hold the cameras' password
    };
    static std::optional<StandInReason> standInOf(Source source);
    // The private file as a background read found it.
    struct Filed;

    // `how` reads: CredentialStore::read, or ::check, which asks nothing of the user.
    void readStore(void (CredentialStore::*how)(const QString&, const QString&, CredentialStore::Reply));
    // The store may hold the cameras' password but cannot give it now.
    void serveStandIn(Source source, const QString& note, const CredentialStore::Result& r);
    // The password has lived in a keyring.
    bool hadKeyring() const;
    void stored(const CredentialStore::Result& read);
    // The store holds no password, or there is none (`r`): the file's, the
    // settings', the current or a new password is kept where it can be.
    void fromFile(const Filed& filed, const CredentialStore::Result& r);
    // The store holds the password: whatever sits at the file's path goes.
    void dropFile();
    void dropLegacy(const QString& why);
    void adopt(const QString& password, Source source);
    void keep(const QString& password);
    void keepInFile(const QString& password, const CredentialStore::Result& refused);
    // The store may take or give the password now.
    void storeChanged();
    void setStoreError(const QString& text, const QString& reason);
    void setAside(const Filed& filed);
    // Starts a chain of store and file steps; an older chain's steps end
    // once they see that a newer one began.
    int begin();
    bool current(int round) const { return round == m_round; }
    void done(int round);

    SettingsStore& m_settings;
    CredentialStore& m_credentials;
    const QString m_keptFile;
    const Log m_log;
    const Log m_tell;
    QString m_value;
    Source m_source = Source::none;
    bool m_known = false;
    int m_round = 0;
    bool m_asking = false; // a chain of store and file steps is under way
    QString m_storeError;
};
