/*
 * Answers from a cached version and asks VersionInfo again once that has aged out.
 */
#include "web/HeaderPluginVersion.h"

#include "core/VersionInfo.h"

HeaderPluginVersion::HeaderPluginVersion(QString dir, Clock wallClock)
    : m_dir(std::move(dir))
    , m_clock(std::move(wallClock))
{
}

std::optional<QString> HeaderPluginVersion::get()
{
    std::lock_guard guard(m_lock);
    const QDateTime now = m_clock();
    // Tests m_at, not m_value, so a missing version is cached too; at exactly 60000 ms the old
    // value still serves.
    if (!m_at || m_at->msecsTo(now) > 60000) {
        m_value = VersionInfo::pluginVersion(m_dir);
        m_at = now;
    }
    return m_value;
}
