#pragma once

// Small stand-ins for the services the application object wires that are
// not built yet: each offers the calls the wiring makes, with the least
// behaviour that keeps the application honest. When a service lands, its
// stand-in leaves this file and the wiring in AppModel takes the real one.

#include "core/TrashedFolder.h"
#include "web/WebKeyStorage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class FTPServer;
class SyncEngine;

// The slideshow window: until it exists the slideshow opens in the browser.
class SlideshowStandIn {
public:
    explicit SlideshowStandIn(std::function<void(const QUrl&)> openURL);
    void open(const QUrl& url);

private:
    std::function<void(const QUrl&)> m_openURL;
};

// The embedded studio web view: remembers the page it would show.
class WebHolderStandIn : public QObject {
    Q_OBJECT
public:
    // Scripts every web view made afterwards installs at document start.
    static inline QStringList extraUserScripts;

    explicit WebHolderStandIn(const QString& url, QObject* parent = nullptr);

    const QString& loaded() const { return m_loaded; }
    // Called after every finished page load.
    std::function<void()> finished;
    void loadTracked(const QUrl& url);
    // Loads the page that `link` makes of every later web address of the engine.
    void follow(SyncEngine& engine, std::function<std::optional<QUrl>(const QString&)> link);
    void open(const QUrl& url);

private:
    QString m_loaded;
    QMetaObject::Connection m_following;
};

// The studio pages' web storage: until the embedded web view exists there is
// no page to keep the studio key in, so the key is never ready to be read.
class WebKeyStorageStandIn : public WebKeyStorage {
public:
    bool hasVisiblePage() const override { return false; }
    void readVisibleSlot(const QString&, const QString&, std::function<void(AdminKeyRead)> done) override
    {
        done(AdminKeyRead::notReady());
    }
    QFuture<std::optional<QString>> runHidden(const QString&, const QString&) override
    {
        return QtFuture::makeReadyFuture(std::optional<QString>());
    }
    void loadVisible(const QUrl&) override {}
};

// The alert centre: keeps the server whose state feeds the FTP alerts.
class AlertCenterStandIn {
public:
    AlertCenterStandIn(SyncEngine& engine, bool autoStart);
    QPointer<FTPServer> ftp;
};

// The studio's event list over the web side.
class CloudInfoStandIn {
public:
    CloudInfoStandIn(SyncEngine& engine, bool autoStart);
};

// The watch of deleted output folders: none are known yet.
class TrashWatchStandIn {
public:
    void start(SyncEngine& engine);
    QList<TrashedFolder> active() const { return {}; }
};

// Keeping administrator keys out of the embedded web page.
namespace KeyHygieneStandIn {
QString userScript();
// Removes a stored administrator key, then calls `then`.
void dropOwnerKey(WebHolderStandIn& web, SyncEngine& engine, std::function<void()> then);
void recheck(WebHolderStandIn& web, SyncEngine* engine);
} // namespace KeyHygieneStandIn

// The manual's question that explains a status title.
namespace ManualStandIn {
std::optional<QString> faqFor(const QString& statusTitle);
} // namespace ManualStandIn
