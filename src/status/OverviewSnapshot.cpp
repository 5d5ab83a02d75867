/*
 * Answers the page's questions about a finished snapshot from its own fields, without going back
 * to the live models.
 */
#include "status/OverviewSnapshot.h"

#include "status/RouteModel.h"

#include <algorithm>

const QString OverviewSnapshot::studioStorageNote =
    QStringLiteral("พื้นที่ของสตูดิโอนี้ · ลบงานเก่าในหน้า โปรเจ็ค & แกลเลอรี เพื่อคืนพื้นที่");
const QString OverviewSnapshot::unlimitedNote = QStringLiteral("สตูดิโอนี้ไม่จำกัดพื้นที่และจำนวนงาน (แอดมินตั้งให้)");

int OverviewSnapshot::Camera::liveCount() const
{
    return int(std::count_if(cameras.begin(), cameras.end(), [](const FTPCameraRow& r) { return r.live; }));
}

std::optional<StudioBannerItem> OverviewSnapshot::statusBanner() const
{
    if (status.level == LightLevel::ok)
        return std::nullopt;
    // The status line and its banner are matched by title, so both must carry the same text.
    for (const StudioBannerItem& b : banners) {
        if (b.title == status.title)
            return b;
    }
    return std::nullopt;
}

int OverviewSnapshot::issues() const
{
    return RouteModel::issueCount(route);
}

bool OverviewSnapshot::allClear() const
{
    // The raw states are tested besides issues(), which counts by shown(): a camera with a weak
    // signal has state warn but labelState ok. An empty route is not all clear either.
    const bool quietLights = std::none_of(route.begin(), route.end(), [](const RouteNode& n) {
        return n.state == Health::State::warn || n.state == Health::State::bad;
    });
    return !route.isEmpty() && issues() == 0 && quietLights && status.level == LightLevel::ok && !status.calm;
}
