#pragma once

#include "ftp/FTPEvent.h"
#include "ftp/FTPLog.h"
#include "platform/PosixFileWriter.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The event list the FTP page shows (newest first, at most 40) and the FTP
// log file that every event and every server line goes to.
class FTPEventLog final : public QObject {
    Q_OBJECT
public:
    // The log file is written through `files`.
    FTPEventLog(QString path, std::function<QDateTime()> now, FileWriter& files = PosixFileWriter::shared(),
                QObject* parent = nullptr);

    QString path() const { return m_path; }
    // The time its lines are stamped with.
    QDateTime now() const { return m_now(); }
    QList<FTPEvent> events() const { return m_events; }

    // Adds an event and writes it to the log; `standIn` marks a refused
    // login while a stand-in password served (the log line is the same).
    void record(FTPEventKind kind, const QString& ip, const QString& detail, bool standIn = false);
    // Adds an event whose log line `written` follows on the log's writer
    // once the line is in the file (FTPLog::line).
    void record(FTPEventKind kind, const QString& ip, const QString& detail, FTPLog::Written written);
    // Why the last stand-in password served; marks the refused logins
    // recorded as a stand-in's since.
    void setStandInReason(StandInReason reason) { m_standInReason = reason; }
    // Writes one log line that is no event; `written` as for record().
    void line(const QString& ip, const QString& kind, const QString& text, FTPLog::Written written = {});

signals:
    void eventsChanged();

private:
    void add(FTPEventKind kind, const QString& ip, const QString& detail, bool standIn);

    const QString m_path;
    const std::function<QDateTime()> m_now;
    FileWriter& m_files;
    QList<FTPEvent> m_events;
    StandInReason m_standInReason = StandInReason::locked;
};
