/*
 * Asks the file manager over D-Bus to show an item, without waiting for the answer. Each way this
 * can fail ends in m_openFolder, which therefore must hold a callable.
 */
#include "platform/FileViewer.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

FileViewer::FileViewer(QDBusConnection sessionBus, OpenFolder openFolder, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(sessionBus))
    , m_openFolder(std::move(openFolder))
{
}

void FileViewer::showSelected(const QString& path)
{
    const QFileInfo file(path);
    // For "/a/b.txt" this is "/a", worked out from the path alone, so it also serves a missing
    // file.
    const QString folder = file.absolutePath();
    if (!file.exists() || !m_bus.isConnected()) {
        m_openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The folder is copied into the handler because the reply comes after this method has
    // returned.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, folder] {
        watcher->deleteLater();
        if (watcher->isError())
            m_openFolder(folder);
    });
}
