#pragma once

#include <QObject>
#include <QString>

// Announcements the web runtime makes to observers in the same process when
// the studio key, the studio record, the uploader snapshot or the plug-in
// installation changes. Nothing is attached to a notice but its name. The
// runtime owns the one instance; observers connect to its posted().
class StudioNotifications : public QObject {
    Q_OBJECT
public:
    static inline const QString vorbelKeyChanged = QStringLiteral("app.vorbel.keyChanged");
    static inline const QString vorbelStudioChanged = QStringLiteral("app.vorbel.studioChanged");
    static inline const QString vorbelUploaderChanged = QStringLiteral("app.vorbel.uploaderChanged");
    static inline const QString vorbelPluginInstalled = QStringLiteral("app.vorbel.pluginInstalled");

    void post(const QString& name) { emit posted(name); }

signals:
    void posted(const QString& name);
};
