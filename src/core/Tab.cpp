/*
 * Describes the pages in one constant table from which raw values, titles and icons are looked up.
 * parseTab() searches it by raw value, while the other lookups go through info(), which uses the
 * enum value as index.
 */
#include "core/Tab.h"

namespace {

struct TabInfo {
    Tab tab;
    const char* raw;
    const char* title; // UTF-8
    const char* icon;
};

constexpr TabInfo kTabs[] = {
    {Tab::overview, "overview", "ภาพรวม", "square.grid.2x2"},
    {Tab::preflight, "preflight", "ก่อนวันงาน", "checklist"},
    {Tab::ftp, "ftp", "โหมด FTP", "camera"},
    {Tab::web, "web", "โปรเจ็ค & แกลเลอรี", "photo.on.rectangle.angled"},
    {Tab::sync, "sync", "การส่งรูป", "icloud.and.arrow.up"},
    {Tab::manual, "manual", "คู่มือ", "book"},
    {Tab::settings, "settings", "ตั้งค่า", "gearshape"},
};

// Unchecked index: row n must describe the tab with value n, as row 4 does for Tab::sync. A new or
// moved enumerator needs the same change in kTabs.
const TabInfo& info(Tab tab)
{
    return kTabs[static_cast<int>(tab)];
}

} // namespace

QString rawValue(Tab tab)
{
    return QString::fromLatin1(info(tab).raw);
}

std::optional<Tab> parseTab(const QString& raw)
{
    for (const TabInfo& t : kTabs) {
        if (raw == QLatin1String(t.raw))
            return t.tab;
    }
    return std::nullopt;
}

namespace Tabs {

QList<Tab> all()
{
    QList<Tab> tabs;
    for (const TabInfo& t : kTabs)
        tabs.append(t.tab);
    return tabs;
}

// Written out by hand because sync comes before ftp and web here, so a tab added to kTabs does not
// appear by itself.
QList<Tab> visible()
{
    return {Tab::overview, Tab::preflight, Tab::sync, Tab::ftp, Tab::web, Tab::manual, Tab::settings};
}

QString title(Tab tab)
{
    return QString::fromUtf8(info(tab).title);
}

QString icon(Tab tab)
{
    return QString::fromLatin1(info(tab).icon);
}

} // namespace Tabs
