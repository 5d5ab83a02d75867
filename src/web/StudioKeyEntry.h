#pragma once

#include "web/ApiError.h"
#include "web/ApiResult.h"
#include "web/MeResult.h"
#include "web/StudioInfo.h"
#include "web/WebReplies.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>

#include <functional>

class StudioKeyStore;
class StudioNotifications;
class StudioReads;
class StudioStanding;
class TaskOwner;
class WebAPI;
class WebUploader;
struct WebRuntimeEnv;

// Joining and leaving the studio: the key typed in set-up is checked with
// the web before it is stored; the agreement and the end of set-up are
// recorded here. Main thread; its waits go through the runtime's TaskOwner.
class StudioKeyEntry final : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString&)>;

    StudioKeyEntry(const WebRuntimeEnv& env, WebAPI& api, StudioKeyStore& keyStore, WebUploader& uploader,
                   StudioStanding& standing, StudioReads& reads, StudioNotifications& notices, TaskOwner& tasks,
                   Log log, QObject* parent = nullptr);

    // Checks the typed or pasted key with the web and stores it. Every
    // outcome is a value: the studio record, or an ApiError whose `raw`
    // marks the failures found here ("format", "owner", "save", "old_web").
    // A key the web could not judge (no network, old web) is stored anyway.
    QFuture<ApiResult<StudioInfo>> submit(const QString& text);
    // The Thai text shown under the key field for a failure of submit().
    static QString message(const ApiError& error, WebGeneration generation);
    // Records that the agreement built into this version was accepted here;
    // the web learns of it with the next studio read.
    void acceptAgreement();
    // Records that set-up is finished; the first time, the application is
    // also set to start at login.
    void finishOnboarding();
    // Leaves the studio: the key leaves the storage, the studio record and
    // the finished set-up are forgotten, and uploads stop until a new key.
    QFuture<void> logout();

signals:
    // Something the set-up steps read changed (the agreement, the key, the end of set-up).
    void setupChanged();

private:
    QCoro::Task<ApiResult<StudioInfo>> check(QString key);
    QCoro::Task<ApiResult<StudioInfo>> store(QString key, ApiResult<MeResult> answer);

    const WebRuntimeEnv& m_env;
    WebAPI& m_api;
    StudioKeyStore& m_keyStore;
    WebUploader& m_uploader;
    StudioStanding& m_standing;
    StudioReads& m_reads;
    StudioNotifications& m_notices;
    TaskOwner& m_tasks;
    const Log m_log;
};
