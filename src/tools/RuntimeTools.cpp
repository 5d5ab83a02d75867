/*
 * Wires the set-up progress, report sender, pre-event check and banner board to the web runtime.
 * Changes in the runtime start a new look at the files and rebuild the banners; changes in the
 * set-up or the report rebuild them too. The banner board holds no link to the others: it calls
 * inputs(), which collects the current values from the runtime and the tools. The runtime is held
 * by reference and must outlive this object, whose destructor still calls it.
 */
#include "tools/RuntimeTools.h"

#include "web/WebAPI.h"
#include "web/WebRuntime.h"
#include "web/WebUploader.h"

#include <QPointer>

// Members are built in the order of their declaration: m_env must precede m_preflight, which
// copies it, and m_pluginCarried comes after m_banners. The banner callback may therefore not be
// called before the constructor's body.
RuntimeTools::RuntimeTools(WebRuntime& runtime, SyncEngine& engine, FTPServer* ftp, RuntimeToolsEnv env, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_env(std::move(env))
    , m_setup(runtime.env().paths, *runtime.env().defaults, engine, runtime.notices(), runtime.env().clock,
              [&runtime] { return runtime.codeOK() && runtime.studio().has_value(); })
    , m_reports(runtime, engine, ftp)
    , m_preflight(runtime, engine, ftp, m_env)
    , m_banners([this] { return inputs(); })
{
    // Dismissing one of these three banners also clears its cause where it is kept, not just the
    // banner.
    connect(&m_banners, &BannerBoard::nameClashDismissed, this, [&runtime] { runtime.uploader().clearNameClash(); });
    connect(&m_banners, &BannerBoard::updateNoticeDismissed, &m_setup, &SetupProgress::forgetUpdate);
    connect(&m_banners, &BannerBoard::silenceDismissed, this, [&runtime] { runtime.dismissSilence(); });
    // The signals in this list must share one signature, or its type cannot be deduced.
    for (auto signal : {&WebRuntime::studioChanged, &WebRuntime::snapshotChanged, &WebRuntime::webGenerationChanged,
                        &WebRuntime::codeOKChanged, &WebRuntime::badKeyChanged, &WebRuntime::netIssueChanged,
                        &WebRuntime::otherInstanceChanged, &WebRuntime::storageChanged, &WebRuntime::setupChanged}) {
        // refresh() ends later, so this rebuild shows the runtime's new values with the old file
        // results. If the files turn out different, SetupProgress::changed rebuilds again.
        connect(&runtime, signal, this, [this] {
            m_setup.refresh();
            m_banners.rebuild();
        });
    }
    // A new update must show even if the notice of an earlier one was dismissed. applyInstall()
    // emits pluginUpdated before changed, so the dismissal is lifted by the time of that rebuild.
    connect(&m_setup, &SetupProgress::pluginUpdated, this,
            [this] { m_banners.undismiss(StudioBannerKind::of(StudioBannerKind::Case::pluginJustUpdated).key()); });
    connect(&m_setup, &SetupProgress::changed, &m_banners, &BannerBoard::rebuild);
    connect(&m_reports, &ReportSender::reportStateChanged, &m_banners, &BannerBoard::rebuild);
    // The runtime's tick also looks at the plug-in and the folders and ends
    // with the banners, whether or not anything it publishes changed.
    const QPointer<RuntimeTools> self(this);
    // The first step hands back the future of the refresh so that its end can be awaited. If this
    // object is gone, a finished future takes its place and nobody waits in vain.
    runtime.setToolSteps({[self] { return self ? self->m_setup.refresh() : QtFuture::makeReadyFuture(); },
                          [self] {
                              if (self)
                                  self->m_banners.rebuild();
                          }});
}

RuntimeTools::~RuntimeTools()
{
    // The steps belong to this object, so the runtime gets empty ones before the members are
    // destroyed.
    m_runtime.setToolSteps({});
}

void RuntimeTools::start()
{
    // Returns before the plug-in work is done; the banners are built now from what is known and
    // again when the set-up reports a change.
    m_setup.start();
    m_banners.rebuild();
}

// Three copies are kept, so all must be set together. The function must not be empty: inputs()
// calls it unchecked.
void RuntimeTools::setPluginCarried(const std::function<bool()>& carried)
{
    m_pluginCarried = carried;
    m_setup.setPluginCarried(carried);
    m_preflight.setPluginCarried(carried);
    m_banners.rebuild();
}

BannerInputs RuntimeTools::inputs() const
{
    BannerInputs in;
    in.studio = m_runtime.studio();
    in.snapshot = m_runtime.snapshot();
    in.generation = m_runtime.webGeneration();
    in.otherInstance = m_runtime.otherInstance();
    in.badKey = m_runtime.badKey();
    in.netIssue = m_runtime.netIssue();
    in.pluginRestartNeeded = m_setup.pluginRestartNeeded();
    in.report = m_reports.reportState();
    in.base = m_runtime.api().config().base;
    // Read once, so the silence below is measured against the same moment that the banners get.
    in.now = m_runtime.env().clock();
    in.pluginCarried = m_pluginCarried();
    if (const auto silent = m_runtime.pluginSilentMinutes(in.now))
        in.pluginSilence = std::pair(silent->minutes, silent->tether);
    return in;
}
