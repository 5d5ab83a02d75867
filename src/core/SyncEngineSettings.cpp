// The auto-send settings and the watched-folder lists of SyncEngine.
#include "core/SyncEngine.h"

#include "core/FolderKeys.h"
#include "core/Pref.h"
#include "platform/SettingsStore.h"

#include <QTimer>

// Stores the list even when it is unchanged, then stops early. m_folders must be replaced before
// retire(), which compares the old list with the new one.
void SyncEngine::setFolders(const QStringList& folders)
{
    Pref::setList(m_settings, folders, QStringLiteral("folders"));
    if (folders == m_folders)
        return;
    const QStringList old = m_folders;
    m_folders = folders;
    m_foldersKnown = true;
    emit changed();
    emit foldersChanged();
    retire(old);
    if (m_running)
        watchFolders();
}

// The timer is rescheduled only for a changed value on a running engine, so setting the same
// interval again does not disturb it.
void SyncEngine::setInterval(int seconds)
{
    m_settings.setValue(QStringLiteral("interval"), seconds);
    if (seconds == m_interval)
        return;
    publish(m_interval, seconds);
    if (m_running) {
        scheduleTimer();
        appendLog(QStringLiteral("⏱ ตรวจซ้ำทุก ") + QString::number(seconds) + QStringLiteral(" วิ"));
    }
}

void SyncEngine::setMinAge(int seconds)
{
    m_settings.setValue(QStringLiteral("minAge"), seconds);
    publish(m_minAge, seconds);
}

void SyncEngine::setTransfers(int transfers)
{
    m_settings.setValue(QStringLiteral("transfers"), transfers);
    publish(m_transfers, transfers);
}

void SyncEngine::setNotify(bool on)
{
    m_settings.setValue(QStringLiteral("notify"), on);
    publish(m_notify, on);
}

void SyncEngine::setEnabled(bool on)
{
    m_settings.setValue(QStringLiteral("enabled"), on);
    publish(m_enabled, on);
}

void SyncEngine::setWebURL(const QString& url)
{
    m_settings.setValue(QStringLiteral("webURL"), url);
    if (url == m_webURL)
        return;
    publish(m_webURL, url);
    emit webURLChanged(url);
}

// An unchanged list is neither published nor written, so callers can pass their result without
// comparing first.
void SyncEngine::setRetiredFolders(const QStringList& list)
{
    if (list == m_retiredFolders)
        return;
    publish(m_retiredFolders, list);
    Pref::setList(m_settings, list, QStringLiteral("releaseRoots"));
}

// Moves dropped folders to the retired list and takes returning ones off it. With old [A, B], new
// [B, C] and retired [C], A is appended and C removed, leaving [A].
void SyncEngine::retire(const QStringList& old)
{
    const QSet<QString> current = FolderKeys::keys(m_folders);
    QStringList r = m_retiredFolders;
    QSet<QString> known = FolderKeys::keys(r);
    for (const QString& o : old) {
        const QString k = FolderKeys::pathKey(o);
        if (!current.contains(k) && !known.contains(k)) {
            r.append(o);
            // Extending the set inside the loop keeps two spellings of one folder in `old` from
            // being added twice.
            known.insert(k);
        }
    }
    r.removeIf([&](const QString& e) { return current.contains(FolderKeys::pathKey(e)); });
    setRetiredFolders(r);
}

void SyncEngine::forgetRetired(const QStringList& paths)
{
    const QSet<QString> drop = FolderKeys::keys(paths);
    QStringList r = m_retiredFolders;
    r.removeIf([&](const QString& e) { return drop.contains(FolderKeys::pathKey(e)); });
    setRetiredFolders(r);
}

// Builds the new list with the added folder first and the rest in their old order: [A, B, C] with
// C added and A replaced becomes [C, B].
void SyncEngine::addFolder(const QString& path, const QStringList& replacing)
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
    setFolders(next);
    // Runs after setFolders(), since the local check looks at the first folder of the new list.
    // The web check is unforced and still keeps to its interval.
    checkLocalHealth();
    checkWebHealth(false);
    countPending();
}

// Compares the plug-in's output folder with the watched ones by key, not by spelling. A blank
// output folder is no mismatch; a known one with no folders watched is.
bool SyncEngine::pluginMismatch() const
{
    if (m_health.pluginOut.trimmed().isEmpty())
        return false;
    const QString key = FolderKeys::pathKey(m_health.pluginOut);
    for (const QString& f : m_folders) {
        const QString k = FolderKeys::pathKey(f);
        if (k == key || FolderKeys::isInside(key, k))
            return false;
    }
    return true;
}
