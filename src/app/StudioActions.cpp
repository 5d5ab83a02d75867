/*
 * Carries out logout, report and preflight for the pages and the banners. Longer work is launched
 * through m_tasks, and banners() wraps the same actions as callbacks for the banner buttons.
 */
#include "app/StudioActions.h"

#include "app/AppModel.h"
#include "core/WhenReady.h"
#include "tools/ReportBuilder.h"
#include "tools/RuntimeTools.h"
#include "web/WebRuntime.h"

#include <QDesktopServices>

StudioActions::StudioActions(AppModel& model, std::function<QWidget*()> dialogParent, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_dialogParent(std::move(dialogParent))
{
}

bool StudioActions::logout()
{
    // The parent is asked for at each call, so the dialog belongs to the window as it is now.
    if (!StudioUI::confirmLogout(m_dialogParent()))
        return false;
    m_model.runtime().logout();
    return true;
}

void StudioActions::sendReport()
{
    ReportSender& reports = m_model.tools().reports();
    // A second press while a report is on its way is ignored.
    if (reports.reportState().kind == ReportSendState::Kind::sending)
        return;
    m_tasks.launch(reports.sendReport());
}

void StudioActions::copyReport()
{
    whenReady(m_tasks.launch(m_model.tools().reports().reportContext()), this, [](const ReportContext& context) {
        AppModel::copy(ReportBuilder::build(context));
    });
}

void StudioActions::runPreflight()
{
    if (m_preflightRunning)
        return;
    // Set before the launch, so a second call is turned away at once and the page can show the run
    // from its start.
    m_preflightRunning = true;
    emit preflightRunningChanged();
    // The runner publishes the report itself; here only the flag follows it.
    whenReady(m_tasks.launch(m_model.tools().preflight().runPreflight()), this, [this](const PreflightReport&) {
        m_preflightRunning = false;
        emit preflightRunningChanged();
    });
}

// The callbacks hold this object, so the result must not outlive it. Confirming and logging out
// are separate callbacks here, where logout() does both.
StudioUI StudioActions::banners()
{
    StudioUI::Desk desk;
    desk.openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    desk.confirmLogout = [this] { return StudioUI::confirmLogout(m_dialogParent()); };
    StudioUI::Runtime runtime;
    runtime.logout = [this] { m_model.runtime().logout(); };
    runtime.reportState = [this] { return m_model.tools().reports().reportState(); };
    runtime.sendReport = [this] { sendReport(); };
    runtime.dismiss = [this](const StudioBannerKind& kind) { m_model.tools().banners().dismiss(kind); };
    runtime.reopenAgreement = [this] { m_model.tools().setup().reopenAgreement(); };
    runtime.copyReport = [this] { copyReport(); };
    return StudioUI(desk, runtime, m_model.ui());
}
