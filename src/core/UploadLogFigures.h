#pragma once

#include "core/Activity.h"
#include "core/SyncEngineEnv.h"
#include "core/Upload.h"
#include "core/UploadLog.h"

#include <QDateTime>
#include <QMap>
#include <QObject>

#include <array>
#include <optional>

// The sending figures read back from the uploader's log (today's count, the
// hourly bars, recent uploads, the activity list), read off the main thread.
// Today's figures belong to one day: on a new day they start from zero and
// are read again. Every change emits changed().
class UploadLogFigures : public QObject {
    Q_OBJECT
public:
    UploadLogFigures(QString dataDir, const SyncEngineEnv& env, QObject* parent = nullptr);

    int uploadedToday() const { return m_uploadedToday; }
    const QList<Activity>& activity() const { return m_activity; }
    const QList<Upload>& recentUploads() const { return m_recentUploads; }
    const std::array<int, 24>& hourly() const { return m_hourly; }
    const QMap<QString, QString>& uploadFolders() const { return m_uploadFolders; }
    std::optional<QDateTime> lastLogUpload() const { return m_lastLogUpload; }

    // Reads the log again; a request during a read asks for one more.
    void refresh();
    // Counts photos a pass has just sent, before the log is read again.
    void addToday(int uploaded);
    // Starts today's figures from zero when the day has changed.
    void rollDay();

signals:
    void changed();
    void recentUploadsChanged();

private:
    void apply(std::optional<LogSummary> s);
    QString dayKey() const;

    const QString m_dataDir;
    const SyncEngineEnv& m_env;
    int m_uploadedToday = 0;
    QList<Activity> m_activity;
    QList<Upload> m_recentUploads;
    std::array<int, 24> m_hourly{};
    QMap<QString, QString> m_uploadFolders;
    std::optional<QDateTime> m_lastLogUpload;
    QString m_todayKey;
    bool m_reading = false;
    bool m_again = false;
};
