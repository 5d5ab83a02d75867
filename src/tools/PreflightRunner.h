#pragma once

#include "tools/PreflightDeps.h"
#include "tools/PreflightReport.h"
#include "tools/RuntimeToolsEnv.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class FTPServer;
class SyncEngine;
class WebRuntime;

// Runs the pre-event check with probes built from the runtime's
// collaborators, publishes and stores its result, logs it and asks the
// runtime for a fresh studio record. Main thread.
class PreflightRunner final : public QObject {
    Q_OBJECT
public:
    PreflightRunner(WebRuntime& runtime, SyncEngine& engine, FTPServer* ftp, RuntimeToolsEnv env, QObject* parent = nullptr);

    const std::optional<PreflightReport>& preflight() const { return m_preflight; }

    QCoro::Task<PreflightReport> runPreflight();
    // The probes of a run, as of now.
    PreflightDeps deps() const;
    // Whether the build carries the plug-in, as the onboarding has found;
    // a build is taken to carry it until this is set.
    void setPluginCarried(std::function<bool()> carried) { m_pluginCarried = std::move(carried); }

signals:
    void preflightChanged();

private:
    WebRuntime& m_runtime;
    SyncEngine& m_engine;
    QPointer<FTPServer> m_ftp;
    const RuntimeToolsEnv m_env;
    std::function<bool()> m_pluginCarried = [] { return true; };
    std::optional<PreflightReport> m_preflight;
};
