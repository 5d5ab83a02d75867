/*
 * Holds the settings in memory and mirrors them to the settings store. The constructor loads every
 * value; after that, setters write to the store and pass the value through publish(), which
 * signals real changes. Folder edits all go through setFolders(), which also keeps the retired
 * list in step by way of retire(). Folders are matched by their FolderKeys key, so different
 * spellings with one key count as the same folder.
 */
#include "core/SyncSettings.h"

#include "core/FolderKeys.h"
#include "core/Pref.h"
#include "platform/SettingsStore.h"

SyncSettings::SyncSettings(const AppPaths& paths, SettingsStore& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    const Pref::Folders initial = Pref::folders(m_settings, paths);
    m_folders = initial.folders;
    // A note means the stored list could not be read; the list counts as known again once
    // setFolders() receives a different one.
    m_foldersKnown = !initial.note.has_value();
    m_foldersNote = initial.note;
    m_retiredFolders = Pref::list(m_settings, QStringLiteral("releaseRoots"));
    m_interval = Pref::integer(m_settings, QStringLiteral("interval"), 5);
    m_minAge = Pref::integer(m_settings, QStringLiteral("minAge"), 1);
    m_transfers = Pref::integer(m_settings, QStringLiteral("transfers"), 4);
    m_notify = Pref::boolean(m_settings, QStringLiteral("notify"));
    m_enabled = Pref::boolean(m_settings, QStringLiteral("enabled"));
    m_webURL = m_settings.string(QStringLiteral("webURL")).value_or(Pref::defaultWebURL());
}

// Assigns before emitting, so a directly connected slot already reads the new value. The result
// lets callers add further signals or saving only on a real change.
template <class T>
bool SyncSettings::publish(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    emit changed();
    return true;
}

// The signals go out before retire(), so directly connected slots see the new folders but still
// the earlier retired list.
bool SyncSettings::setFolders(const QStringList& folders)
{
    Pref::setList(m_settings, folders, QStringLiteral("folders"));
    if (folders == m_folders)
        return false;
    const QStringList old = m_folders;
    m_folders = folders;
    m_foldersKnown = true;
    emit changed();
    emit foldersChanged();
    retire(old);
    return true;
}

// Adding B to [A, B, C] while replacing C gives [B, A]. The result is false when the list comes
// out as it was.
bool SyncSettings::addFolder(const QString& path, const QStringList& replacing)
{
    const QString added = FolderKeys::cleanPath(path);
    const QString addedKey = FolderKeys::pathKey(added);
    const QSet<QString> drop = FolderKeys::keys(replacing);
    QStringList next{added};
    for (const QString& f : std::as_const(m_folders)) {
        const QString k = FolderKeys::pathKey(f);
        if (!drop.contains(k) && k != addedKey)
            next.append(f);
    }
    return setFolders(next);
}

bool SyncSettings::setInterval(int seconds)
{
    m_settings.setValue(QStringLiteral("interval"), seconds);
    return publish(m_interval, seconds);
}

void SyncSettings::setMinAge(int seconds)
{
    m_settings.setValue(QStringLiteral("minAge"), seconds);
    publish(m_minAge, seconds);
}

void SyncSettings::setTransfers(int transfers)
{
    m_settings.setValue(QStringLiteral("transfers"), transfers);
    publish(m_transfers, transfers);
}

void SyncSettings::setNotify(bool on)
{
    m_settings.setValue(QStringLiteral("notify"), on);
    publish(m_notify, on);
}

void SyncSettings::setEnabled(bool on)
{
    m_settings.setValue(QStringLiteral("enabled"), on);
    publish(m_enabled, on);
}

// changed() goes out before webURLChanged(), and neither does for an equal address, though that is
// still stored.
void SyncSettings::setWebURL(const QString& url)
{
    m_settings.setValue(QStringLiteral("webURL"), url);
    if (publish(m_webURL, url))
        emit webURLChanged(url);
}

// Unlike the other setters, this one updates memory first and skips the store when nothing
// changed.
void SyncSettings::setRetiredFolders(const QStringList& list)
{
    if (!publish(m_retiredFolders, list))
        return;
    Pref::setList(m_settings, list, QStringLiteral("releaseRoots"));
}

// Expects m_folders to hold the new list already. Going from [A] to [B] retires A; going back to
// [A] takes A off the retired list and puts B on it.
void SyncSettings::retire(const QStringList& old)
{
    const QSet<QString> current = FolderKeys::keys(m_folders);
    QStringList r = m_retiredFolders;
    QSet<QString> known = FolderKeys::keys(r);
    for (const QString& o : old) {
        const QString k = FolderKeys::pathKey(o);
        if (!current.contains(k) && !known.contains(k)) {
            r.append(o);
            known.insert(k);
        }
    }
    // Also clears entries retired long ago, not just those in `old`, so no folder is both watched
    // and retired.
    r.removeIf([&](const QString& e) { return current.contains(FolderKeys::pathKey(e)); });
    setRetiredFolders(r);
}

// Matches by key, so a path spelled differently from the retired entry still removes it.
void SyncSettings::forgetRetired(const QStringList& paths)
{
    const QSet<QString> drop = FolderKeys::keys(paths);
    QStringList r = m_retiredFolders;
    r.removeIf([&](const QString& e) { return drop.contains(FolderKeys::pathKey(e)); });
    setRetiredFolders(r);
}
