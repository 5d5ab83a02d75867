/*
 * Builds the menu as plain data, in display order, and maps a chosen id back to a tab. items() and
 * pageOf() share the tab prefix, so an id made by one can be read by the other.
 */
#include "ui/window/MenuModel.h"

#include "core/ThaiTime.h"

namespace MenuModel {

namespace {
const QString kTabPrefix = QStringLiteral("tab:");
} // namespace

QList<Item> items(bool hasCurrent, bool alarm, const std::optional<QDateTime>& silencedUntil, bool slideshowOpen,
                  const std::optional<Tab>& page)
{
    QList<Item> list;
    if (page)
        list.append({kTabPrefix + rawValue(*page), QStringLiteral("เปิดหน้า ") + Tabs::title(*page), Tabs::icon(*page), true});
    // One slot holds either command. Opening needs a current event, but closing stays enabled so a
    // running slideshow can be ended after the event.
    if (slideshowOpen)
        list.append({QStringLiteral("closeSlideshow"), QStringLiteral("ปิดสไลด์โชว์"), QStringLiteral("xmark.rectangle"), true});
    else
        list.append({QStringLiteral("slideshow"), QStringLiteral("เปิดสไลด์โชว์"), QStringLiteral("play.rectangle"), hasCurrent});
    list.append({QStringLiteral("copyGuest"), QStringLiteral("ก๊อปลิงก์แขก"), QStringLiteral("link"), hasCurrent});
    list.append({QStringLiteral("-"), QString(), QString(), true});
    if (alarm) {
        // While silenced, the entry turns into a disabled line showing the end time. That time is
        // not compared with the clock, so the caller must pass none once it has passed.
        const QString title = silencedUntil
                                  ? QStringLiteral("เงียบเสียงเตือนถึง ") + hhmm(*silencedUntil)
                                  : QStringLiteral("รับทราบ (เงียบเสียงเตือน 10 นาที)");
        list.append({QStringLiteral("ack"), title, QStringLiteral("bell.slash"), !silencedUntil});
    }
    list.append({QStringLiteral("preflight"), QStringLiteral("ก่อนวันงาน…"), QStringLiteral("checklist"), true});
    list.append({QStringLiteral("window"), QStringLiteral("เปิดหน้าต่าง VORBEL VI VADI"), QStringLiteral("macwindow"), true});
    list.append({QStringLiteral("-"), QString(), QString(), true});
    list.append({QStringLiteral("quit"), QStringLiteral("ออกจากแอพ"), QStringLiteral("power"), true});
    return list;
}

std::optional<Tab> pageOf(const QString& id)
{
    return id.startsWith(kTabPrefix) ? parseTab(id.mid(kTabPrefix.size())) : std::nullopt;
}

} // namespace MenuModel
