/*
 * Routes a banner button's action to the desktop, the web runtime or the UI state. perform() is
 * the entry point and reaches the first two through functions handed to the constructor. The
 * static helpers cover the link check, the manual lookup and the log-out question.
 */
#include "ui/window/StudioUI.h"

#include "core/UIState.h"
#include "tools/manual/Manual.h"

#include <QMessageBox>
#include <QPushButton>

// The UI state is kept by reference and must outlive this object. Functions that perform() calls
// must be set, as calling an empty std::function throws.
StudioUI::StudioUI(Desk desk, std::optional<Runtime> runtime, UIState& ui)
    : m_desk(std::move(desk))
    , m_runtime(std::move(runtime))
    , m_ui(ui)
{
}

void StudioUI::perform(const BannerAction& action, const std::optional<StudioBannerItem>& item) const
{
    using A = BannerAction::Case;
    switch (action.kind) {
    case A::openDownload:
        if (isWebLink(action.url))
            m_desk.openURL(action.url);
        return;
    case A::openManual:
        openManual(action.topic, m_ui);
        return;
    case A::none:
        return;
    case A::openBrowser:
        m_desk.openURL(hotspotURL());
        return;
    case A::reenterCode:
        // The runtime is tested first, so the question is not asked when no log-out could follow.
        if (m_runtime && m_desk.confirmLogout()) {
            m_runtime->logout();
            m_ui.setTab(Tab::overview);
        }
        return;
    case A::sendReport:
        // A press while a report is being sent does not start a second one.
        if (m_runtime && m_runtime->reportState().kind != ReportSendState::Kind::sending)
            m_runtime->sendReport();
        return;
    case A::showPreflight:
        m_ui.setTab(Tab::preflight);
        return;
    case A::dismiss:
        if (item && m_runtime)
            m_runtime->dismiss(item->kind);
        return;
    case A::reviewAgreement:
        if (m_runtime)
            m_runtime->reopenAgreement();
        // The tab changes even without a runtime.
        m_ui.setTab(Tab::overview);
        return;
    case A::copyReport:
        if (m_runtime)
            m_runtime->copyReport();
        return;
    }
}

QUrl StudioUI::hotspotURL()
{
    return QUrl(QStringLiteral("http://network-test.debian.org/nm"));
}

bool StudioUI::isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void StudioUI::openManual(const QString& id, UIState& ui)
{
    const ManualPlace place = Manual::place(id);
    ui.openManual(place.topic, place.faq);
}

bool StudioUI::confirmLogout(QWidget* parent)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setText(QStringLiteral("ออกจากระบบสตูดิโอนี้?"));
    box.setInformativeText(QStringLiteral("เครื่องนี้จะลืมรหัสเชิญ ต้องใส่รหัสใหม่จากแอดมินก่อนส่งรูปต่อ · รูปที่รอส่งยังอยู่ในเครื่อง ไม่หาย"));
    QPushButton* logout = box.addButton(QStringLiteral("ออกจากระบบ"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("ยกเลิก"), QMessageBox::RejectRole);
    box.setDefaultButton(logout);
    box.exec();
    // Escape picks the RejectRole button, so it counts as no.
    return box.clickedButton() == logout;
}
