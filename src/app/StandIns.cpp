#include "app/StandIns.h"

#include "core/SyncEngine.h"
#include "core/UIState.h"

SlideshowStandIn::SlideshowStandIn(std::function<void(const QUrl&)> openURL)
    : m_openURL(std::move(openURL))
{
}

void SlideshowStandIn::open(const QUrl& url)
{
    m_openURL(url);
}

namespace MemberMigrationStandIn {

std::optional<UpgradeNotice> run(SettingsStore&, const QDateTime&)
{
    return std::nullopt;
}

void finish(UIState& ui, SettingsStore&)
{
    ui.setUpgrade(std::nullopt);
    ui.setTab(Tab::overview);
}

std::optional<QUrl> adminAppURL()
{
    return std::nullopt;
}

} // namespace MemberMigrationStandIn

