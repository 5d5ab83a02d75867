#pragma once

#include "core/AppPaths.h"

#include <QObject>
#include <QStringList>

#include <optional>

class SettingsStore;

// The auto-send settings and the watched-folder lists: read from the
// settings file once, saved on every set (also when unchanged). Every change
// of a value emits changed(); the folder list and the gallery address also
// have their own signals.
class SyncSettings : public QObject {
    Q_OBJECT
public:
    SyncSettings(const AppPaths& paths, SettingsStore& settings, QObject* parent = nullptr);

    const QStringList& folders() const { return m_folders; }
    // Saves the list; true when it differs from the one held. Folders left
    // out are retired until they come back.
    bool setFolders(const QStringList& folders);
    // Puts `path` first and drops `replacing` and other spellings of it.
    bool addFolder(const QString& path, const QStringList& replacing);
    const QStringList& retiredFolders() const { return m_retiredFolders; }
    void forgetRetired(const QStringList& paths);
    // False while the stored folder list could not be read.
    bool foldersKnown() const { return m_foldersKnown; }
    // Why the stored folder list could not be read, once.
    const std::optional<QString>& foldersNote() const { return m_foldersNote; }

    int interval() const { return m_interval; }
    bool setInterval(int seconds);
    int minAge() const { return m_minAge; }
    void setMinAge(int seconds);
    int transfers() const { return m_transfers; }
    void setTransfers(int transfers);
    bool notify() const { return m_notify; }
    void setNotify(bool on);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    const QString& webURL() const { return m_webURL; }
    void setWebURL(const QString& url);

signals:
    void changed();
    void foldersChanged();
    void webURLChanged(const QString& url);

private:
    template <class T>
    bool publish(T& field, const T& value);
    void setRetiredFolders(const QStringList& list);
    void retire(const QStringList& old);

    SettingsStore& m_settings;
    QStringList m_folders;
    QStringList m_retiredFolders;
    bool m_foldersKnown = true;
    std::optional<QString> m_foldersNote;
    int m_interval = 5;
    int m_minAge = 1;
    int m_transfers = 4;
    bool m_notify = true;
    bool m_enabled = true;
    QString m_webURL;
};
