#pragma once

// Small stand-ins for the services the application object wires that are
// not built yet: each offers the calls the wiring makes, with the least
// behaviour that keeps the application honest. When a service lands, its
// stand-in leaves this file and the wiring in AppModel takes the real one.

#include "core/UpgradeNotice.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class FTPServer;
class SettingsStore;
class SyncEngine;
class UIState;

// The slideshow window: until it exists the slideshow opens in the browser.
class SlideshowStandIn {
public:
    explicit SlideshowStandIn(std::function<void(const QUrl&)> openURL);
    void open(const QUrl& url);

private:
    std::function<void(const QUrl&)> m_openURL;
};

// Start-up migration of older installations: nothing to migrate yet.
namespace MemberMigrationStandIn {
std::optional<UpgradeNotice> run(SettingsStore& settings, const QDateTime& now);
void finish(UIState& ui, SettingsStore& settings);
// Where the separate administrator application is installed.
std::optional<QUrl> adminAppURL();
} // namespace MemberMigrationStandIn

