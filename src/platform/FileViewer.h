#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>

// Shows a file selected in the desktop's file manager
// (org.freedesktop.FileManager1.ShowItems on the session bus). A path with no
// file behind it, or a desktop whose file manager does not answer, opens the
// folder that holds the path instead.
class FileViewer : public QObject {
    Q_OBJECT
public:
    using OpenFolder = std::function<void(const QString& folder)>;

    FileViewer(QDBusConnection sessionBus, OpenFolder openFolder, QObject* parent = nullptr);

    void showSelected(const QString& path);

private:
    QDBusConnection m_bus;
    OpenFolder m_openFolder;
};
