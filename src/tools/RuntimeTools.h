#pragma once

#include "tools/BannerBoard.h"
#include "tools/PreflightRunner.h"
#include "tools/ReportSender.h"
#include "tools/RuntimeToolsEnv.h"
#include "tools/SetupProgress.h"

#include <QObject>

class FTPServer;
class SyncEngine;
class WebRuntime;

// The web runtime's tools beside it: the plug-in install results and
// onboarding progress, the notice banners, the administrator report's sending
// and the pre-event check runs. It follows the runtime's changes (each change of
// a published value refreshes the onboarding and rebuilds the banners), takes
// its two steps in every tick of the runtime's loop, and rebuilds the banners
// after each change of its own.
class RuntimeTools final : public QObject {
    Q_OBJECT
public:
    RuntimeTools(WebRuntime& runtime, SyncEngine& engine, FTPServer* ftp, RuntimeToolsEnv env, QObject* parent = nullptr);
    ~RuntimeTools() override;

    SetupProgress& setup() { return m_setup; }
    BannerBoard& banners() { return m_banners; }
    ReportSender& reports() { return m_reports; }
    PreflightRunner& preflight() { return m_preflight; }
    // The start-up plug-in update and the first look at the onboarding steps.
    void start();
    // Whether the build carries the Lightroom plug-in, for the pre-event
    // check, the banners and the install's log line.
    void setPluginCarried(const std::function<bool()>& carried);

private:
    BannerInputs inputs() const;

    WebRuntime& m_runtime;
    const RuntimeToolsEnv m_env;
    SetupProgress m_setup;
    ReportSender m_reports;
    PreflightRunner m_preflight;
    BannerBoard m_banners;
    std::function<bool()> m_pluginCarried = [] { return true; };
};
