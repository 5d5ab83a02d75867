#include "ui/kit/WebHolder.h"

#include "core/Links.h"
#include "core/SyncEngine.h"
#include "core/VersionInfo.h"
#include "ui/kit/WebRoute.h"
#include "ui/kit/WebScript.h"
#include "ui/kit/WebScriptHandler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPalette>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

QWebEngineScript userScript(const QString& name, const QString& source, bool allFrames, quint32 world)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(allFrames);
    script.setWorldId(world);
    return script;
}

} // namespace

QString WebHolder::agent()
{
    return agentName + QLatin1Char('/') + VersionInfo::current().shortVersion + QStringLiteral(" Safari");
}

QString WebHolder::printScript()
{
    // Printing a page that shows a top-level "card" prints only that card.
    return QStringLiteral(R"JS((function () {
  window.print = function () {
    try {
      if (document.querySelector('body > #card') && !document.getElementById('vorbel-print-css')) {
        var style = document.createElement('style');
        style.id = 'vorbel-print-css';
        style.textContent = '@media print { body > *:not(#card) { display: none !important; } #card { position: static !important; } }';
        (document.head || document.documentElement).appendChild(style);
      }
    } catch (e) {}
    document.dispatchEvent(new CustomEvent('vorbelPrint'));
  };
})();)JS");
}

QString WebHolder::bridgeScript()
{
    // Runs apart from the page's scripts: only it reaches the application.
    QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    const QString library = channel.open(QIODevice::ReadOnly) ? QString::fromUtf8(channel.readAll()) : QString();
    return library + QStringLiteral(R"JS(
(function () {
  var handler = null;
  new QWebChannel(qt.webChannelTransport, function (channel) { handler = channel.objects.vorbelPrint; });
  document.addEventListener('vorbelPrint', function () { if (handler) handler.post('vorbelPrint'); });
})();)JS");
}

WebHolder::WebHolder(const QString& url, QWebEngineProfile& profile, WebUI::Env uiEnv, QObject* parent)
    : QObject(parent)
    , m_profile(profile)
    , m_view(new QWebEngineView)
    , m_ui(new WebUI(profile, std::move(uiEnv), m_view))
    , m_channel(new QWebChannel(m_ui))
{
    const QUrl address(url);
    const bool parses = address.isValid() && !address.scheme().isEmpty();
    m_loaded = parses ? address.toString() : url;

    QWebEngineScriptCollection& scripts = m_ui->scripts();
    scripts.insert(userScript(QStringLiteral("vorbel-print"), printScript(), false, QWebEngineScript::MainWorld));
    scripts.insert(userScript(QStringLiteral("vorbel-bridge"), bridgeScript(), false,
                              QWebEngineScript::ApplicationWorld));
    for (qsizetype i = 0; i < extraUserScripts.size(); ++i) {
        scripts.insert(userScript(QStringLiteral("vorbel-extra-%1").arg(i), extraUserScripts[i], true,
                                  QWebEngineScript::MainWorld));
    }
    m_channel->registerObject(WebUI::printMessage, new WeakScriptHandler(m_ui, m_channel));
    m_ui->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);

    m_view->setPage(m_ui);
    m_profile.setHttpUserAgent(agent());
    m_ui->setBackgroundColor(m_view->palette().color(QPalette::Window));
    connect(m_ui, &QWebEnginePage::loadStarted, this, &WebHolder::loadBegins);
    connect(m_ui, &QWebEnginePage::loadFinished, this, [this] { m_loading = false; });

    m_followTimer.setSingleShot(true);
    if (parses)
        load(address);
}

WebHolder::~WebHolder()
{
    // The page goes with its view, before the profile.
    delete m_view;
}

void WebHolder::loadBegins()
{
    m_loading = true;
    ++m_loadCount;
    // The page that was asked is being replaced.
    for (auto& [id, done] : std::exchange(m_reads, {}))
        done(AdminKeyRead::notReady());
}

void WebHolder::load(const QUrl& url)
{
    // Loading from the request on, not only once the engine reports it.
    loadBegins();
    m_view->load(url);
}

void WebHolder::loadTracked(const QUrl& url)
{
    m_loaded = url.toString();
    load(url);
}

void WebHolder::follow(SyncEngine& engine, std::function<std::optional<QUrl>(const QString&)> link,
                       std::chrono::milliseconds settle)
{
    disconnect(m_following);
    m_followTimer.disconnect(this);
    m_followStarted = false;
    m_followTimer.setInterval(settle);
    auto map = std::make_shared<std::function<std::optional<QUrl>(const QString&)>>(std::move(link));
    m_following = connect(&engine, &SyncEngine::webURLChanged, this,
                          [this, map](const QString& url) { followed((*map)(url)); });
    followed((*map)(engine.webURL()));
}

void WebHolder::followed(const std::optional<QUrl>& link)
{
    if (m_followStarted && link == m_followLast)
        return;
    m_followStarted = true;
    m_followLast = link;
    m_followTimer.disconnect(this);
    connect(&m_followTimer, &QTimer::timeout, this, [this, link] {
        if (link && link->toString() != m_loaded)
            loadTracked(*link);
    });
    m_followTimer.start();
}

void WebHolder::open(const QUrl& url)
{
    const QUrl shown = m_ui->url();
    const QString fragment = url.fragment();
    const bool plainFragment = url.hasFragment()
        && std::all_of(fragment.begin(), fragment.end(), [](QChar c) { return c.isLetterOrNumber(); });
    if (!shown.isEmpty() && shown.host() == url.host() && shown.port() == url.port() && shown.path() == url.path()
        && plainFragment) {
        m_ui->runJavaScript(QStringLiteral("history.replaceState(null, '', location.pathname + location.search + '#")
                            + fragment + QStringLiteral("'); location.reload();"));
        return;
    }
    load(url);
}

void WebHolder::go(const QUrl& url)
{
    const QUrl shown = m_ui->url();
    if (!shown.isEmpty() && url.hasFragment() && WebRoute::sameDocument(shown, url)) {
        // The address goes into the script as a JSON string, quoted and escaped.
        const QByteArray list = QJsonDocument(QJsonArray{url.toString(QUrl::FullyEncoded)}).toJson(QJsonDocument::Compact);
        const QString address = QString::fromUtf8(list.mid(1, list.size() - 2));
        m_ui->runJavaScript(QStringLiteral("history.replaceState(null, '', ") + address
                            + QStringLiteral("); location.reload();"));
        return;
    }
    load(url);
}

void WebHolder::clearTestKey(std::function<void()> done)
{
    const QUrl shown = m_ui->url();
    if (shown.isEmpty() || !Links::origin(shown.toString())) {
        done();
        return;
    }
    m_ui->runJavaScript(
        QStringLiteral("(function(){ try { sessionStorage.removeItem('vorbelTestKey'); } catch (e) {} return true; })()"),
        [done = std::move(done)](const QVariant&) { done(); });
}

bool WebHolder::slotOK(const QString& slot)
{
    return !slot.isEmpty() && std::all_of(slot.begin(), slot.end(), [](QChar c) {
        return c.unicode() < 128 && c.isLetterOrNumber();
    });
}

void WebHolder::readSlot(const QString& origin, const QString& slot, std::function<void(AdminKeyRead)> done)
{
    const auto shows = [this, origin] {
        return !m_loading && !m_ui->url().isEmpty() && Links::origin(m_ui->url().toString()) == origin;
    };
    if (!slotOK(slot) || !shows())
        return done(AdminKeyRead::notReady());
    const int id = m_nextRead++;
    m_reads.emplace(id, std::move(done));
    const QPointer<WebHolder> self(this);
    const int load = m_loadCount;
    m_ui->runJavaScript(
        WebScript::guardedExpression(QStringLiteral("localStorage.getItem('") + slot + QStringLiteral("') || ''")),
        [self, id, load, shows](const QVariant& value) {
            if (!self)
                return;
            const auto waiting = self->m_reads.find(id);
            if (waiting == self->m_reads.end())
                return; // answered when a new load started
            const std::function<void(AdminKeyRead)> done = std::move(waiting->second);
            self->m_reads.erase(waiting);
            // Another page may have replaced the one that was asked.
            if (self->m_loadCount != load || !shows())
                return done(AdminKeyRead::notReady());
            const std::optional<QString> text = WebScript::answer(value);
            if (!text)
                return done(AdminKeyRead::notReady());
            const QString key = text->trimmed();
            done(key.isEmpty() ? AdminKeyRead::none() : AdminKeyRead::key(key));
        });
}
