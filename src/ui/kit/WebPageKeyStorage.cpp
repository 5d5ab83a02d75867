/*
 * Sends storage requests either to the holder of the visible page or to a hidden page. The holder
 * may be destroyed first: reads then answer notReady and loads are ignored. The hidden page's
 * object is made by the first runHidden and kept for later calls.
 */
#include "ui/kit/WebPageKeyStorage.h"

#include "ui/kit/WebHolder.h"
#include "ui/kit/WebOffscreenStorage.h"


WebPageKeyStorage::WebPageKeyStorage(WebHolder* holder, QWebEngineProfile& profile)
    : m_holder(holder)
    , m_profile(profile)
{
}

// Defined here because unique_ptr needs the complete OffscreenStorage type to delete it.
WebPageKeyStorage::~WebPageKeyStorage() = default;

bool WebPageKeyStorage::hasVisiblePage() const
{
    return !m_holder.isNull();
}

void WebPageKeyStorage::readVisibleSlot(const QString& origin, const QString& slot,
                                        std::function<void(AdminKeyRead)> done)
{
    if (!m_holder)
        return done(AdminKeyRead::notReady());
    m_holder->readSlot(origin, slot, std::move(done));
}

QFuture<std::optional<QString>> WebPageKeyStorage::runHidden(const QString& origin, const QString& script)
{
    if (!m_offscreen)
        m_offscreen = std::make_unique<OffscreenStorage>(m_profile);
    return m_offscreen->run(origin, script);
}

void WebPageKeyStorage::loadVisible(const QUrl& url)
{
    if (m_holder)
        m_holder->load(url);
}
