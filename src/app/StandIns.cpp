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

WebHolderStandIn::WebHolderStandIn(const QString& url, QObject* parent)
    : QObject(parent)
    , m_loaded(url)
{
}

void WebHolderStandIn::loadTracked(const QUrl& url)
{
    m_loaded = url.toString();
}

void WebHolderStandIn::follow(SyncEngine& engine, std::function<std::optional<QUrl>(const QString&)> link)
{
    disconnect(m_following);
    m_following = connect(&engine, &SyncEngine::webURLChanged, this, [this, link = std::move(link)](const QString& url) {
        const std::optional<QUrl> page = link(url);
        if (page && page->toString() != m_loaded)
            loadTracked(*page);
    });
}

void WebHolderStandIn::open(const QUrl& url)
{
    m_loaded = url.toString();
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

namespace KeyHygieneStandIn {

QString userScript()
{
    return QString();
}

void dropOwnerKey(WebHolderStandIn&, SyncEngine&, std::function<void()> then)
{
    then();
}

void recheck(WebHolderStandIn&, SyncEngine*)
{
}

} // namespace KeyHygieneStandIn
