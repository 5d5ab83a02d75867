#pragma once

#include "ui/kit/WebUI.h"
#include "web/AdminKeyRead.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class SyncEngine;

// Owns the one embedded web view that shows the studio's administrator
// pages for the whole run, before and without any window: its page with the
// user scripts, the print bridge and the user agent; keeps it on the
// administrator page of the configured web address; opens deep links; and
// reads a value of the shown page's web storage. Main thread only.
class WebHolder : public QObject {
    Q_OBJECT
public:
    static inline QString agentName = QStringLiteral("VorbelVIVadi");
    // agentName "/" version " Safari".
    static QString agent();
    // Page scripts added, in all frames, to every holder made afterwards.
    static inline QStringList extraUserScripts;

    // `profile` must outlive the holder; nothing is loaded when `url` is not
    // an address.
    WebHolder(const QString& url, QWebEngineProfile& profile, WebUI::Env uiEnv = WebUI::Env::live(),
              QObject* parent = nullptr);
    ~WebHolder() override;

    QWebEngineView& view() { return *m_view; }
    WebUI& ui() { return *m_ui; }
    QWebEngineProfile& profile() { return m_profile; }
    // The last address the holder itself loaded.
    const QString& loaded() const { return m_loaded; }
    // A page load is running.
    bool loading() const { return m_loading; }

    void loadTracked(const QUrl& url);
    // Loads without recording the address as the holder's own.
    void load(const QUrl& url);
    // Keeps the view on link(web address) of the engine's web address; a
    // change takes effect once the address has stayed for `settle`.
    void follow(SyncEngine& engine, std::function<std::optional<QUrl>(const QString&)> link,
                std::chrono::milliseconds settle = std::chrono::seconds(1));
    // A deep link: on the same page with a letters-and-digits fragment the
    // page changes its fragment and reloads itself; otherwise it is loaded.
    void open(const QUrl& url);
    // A deep link to any address: on the page shown (WebRoute::sameDocument)
    // with a fragment the page takes the whole address in place and reloads
    // itself; otherwise it is loaded.
    void go(const QUrl& url);
    // Removes the test key a page may keep in its session storage; `done`
    // runs once the page answered, or at once when the view shows no page
    // with an origin.
    void clearTestKey(std::function<void()> done);
    // One web-storage value of the page on screen, when it shows `origin`
    // and has finished loading; notReady otherwise, also when another load
    // started before the answer came. `done` runs once, on the main thread.
    void readSlot(const QString& origin, const QString& slot, std::function<void(AdminKeyRead)> done);
    // Not empty, ASCII letters and digits only.
    static bool slotOK(const QString& slot);

    // The print script and its bridge (main frame only).
    static QString printScript();
    static QString bridgeScript();

private:
    void loadBegins();
    void followed(const std::optional<QUrl>& link);

    QWebEngineProfile& m_profile;
    QWebEngineView* m_view;
    WebUI* m_ui;
    QWebChannel* m_channel;
    QString m_loaded;
    bool m_loading = false;
    int m_loadCount = 0;
    // Reads waiting for the page's answer; a new load answers them notReady.
    std::map<int, std::function<void(AdminKeyRead)>> m_reads;
    int m_nextRead = 0;
    QMetaObject::Connection m_following;
    QTimer m_followTimer;
    bool m_followStarted = false;
    std::optional<QUrl> m_followLast;
};
