#pragma once

#include "tools/ReportContext.h"
#include "tools/ReportSendState.h"
#include "web/ApiResult.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

class FTPServer;
class SyncEngine;
class WebRuntime;

// Sends the administrator report: gathers its context from the runtime,
// builds the text and posts it to the studio, publishing the progress as
// `reportState`. Async style: QCoro tasks on the main thread; the log and
// plug-in files are read on a worker thread.
class ReportSender final : public QObject {
    Q_OBJECT
public:
    ReportSender(WebRuntime& runtime, SyncEngine& engine, FTPServer* ftp, QObject* parent = nullptr);

    const ReportSendState& reportState() const { return m_state; }

    // Sends one report; a send while one runs is refused ("busy") without a change.
    QCoro::Task<ApiResult<QString>> sendReport();
    // The report's inputs as of now (also for copying the report).
    QCoro::Task<ReportContext> reportContext();
    // The Thai message of a failed send.
    static QString reportMessage(const ApiError& error);

signals:
    void reportStateChanged();

private:
    void setState(const ReportSendState& state);

    WebRuntime& m_runtime;
    SyncEngine& m_engine;
    QPointer<FTPServer> m_ftp;
    ReportSendState m_state;
};
