#include "app/StandIns.h"

#include "core/SyncEngine.h"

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

AlertCenterStandIn::AlertCenterStandIn(SyncEngine&, bool)
{
}

CloudInfoStandIn::CloudInfoStandIn(SyncEngine&, bool)
{
}

void TrashWatchStandIn::start(SyncEngine&)
{
}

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

namespace ManualStandIn {

std::optional<QString> faqFor(const QString&)
{
    return std::nullopt;
}

} // namespace ManualStandIn
