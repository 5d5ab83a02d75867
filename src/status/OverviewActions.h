#pragma once

#include "core/Tab.h"
#include "status/OverviewInputs.h"
#include "status/StatusSummary.h"
#include "web/EventMeta.h"

#include <functional>

// The overview page's intents; the page's owner binds them to the services.
// A default-made record does nothing.
struct OverviewActions {
    std::function<void(const EventMeta&)> showQR = [](const EventMeta&) {};
    std::function<void(const EventMeta&)> openGallery = [](const EventMeta&) {};
    std::function<void(const EventMeta&)> editCover = [](const EventMeta&) {};
    std::function<void(const EventMeta&)> openSlideshow = [](const EventMeta&) {};
    std::function<void(const EventMeta&)> copySlideshow = [](const EventMeta&) {};
    std::function<void(const StatusSummary&)> showFix = [](const StatusSummary&) {};
    std::function<void()> acknowledge = [] {};
    std::function<void(bool)> setRunning = [](bool) {};
    std::function<void(Tab)> go = [](Tab) {};
    std::function<void()> usePluginFolder = [] {};
    std::function<void()> dismissCreated = [] {};
    std::function<void()> openTrash = [] {};
    std::function<void(const EventMeta&)> openJobSettings = [](const EventMeta&) {};
    // A banner's button: the banner and the action of the button pressed.
    std::function<void(const StudioBannerItem&, const BannerAction&)> banner = [](const StudioBannerItem&,
                                                                                   const BannerAction&) {};
    std::function<void()> openOnboarding = [] {};
    // A deleted job's folder: shown inside its parent folder, or opened.
    std::function<void(const QString& path)> revealFolder = [](const QString&) {};
    std::function<void(const QString& path)> openFolder = [](const QString&) {};
};
