/*
 * Keeps one hidden page and runs scripts in it on behalf of an origin. A request goes through run,
 * which calls ensure to load a blank document with the origin's address, then executes the script
 * and settles a promise. Callers that arrive while their origin is loading wait in m_waiters, and
 * finish settles them together when the load ends. Both the load and the script have a timer of
 * m_wait, so each returned future gets an answer while the object lives.
 */
#include "ui/kit/WebOffscreenStorage.h"

#include "core/Links.h"
#include "core/ResumeOnce.h"
#include "ui/kit/WebScript.h"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

template <typename T>
void settle(const std::shared_ptr<QPromise<T>>& promise, T value)
{
    // A promise must pass through here once only, so each caller first claims it, by taking it
    // from m_waiters or through ResumeOnce.
    promise->addResult(std::move(value));
    promise->finish();
}

template <typename T>
std::shared_ptr<QPromise<T>> started()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

} // namespace

OffscreenStorage::OffscreenStorage(QWebEngineProfile& profile, QObject* parent, std::chrono::milliseconds wait)
    : QObject(parent)
    , m_page(new QWebEnginePage(&profile, this))
    , m_wait(wait)
{
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // Cleared before finish, because finish settles futures whose continuations rely on ready.
        m_loading = false;
        finish(ok);
    });
}

// As a child the page would otherwise be deleted in ~QObject, after m_waiters and the other
// members are gone.
OffscreenStorage::~OffscreenStorage()
{
    // The page goes before the waiters' futures are cancelled.
    delete m_page;
}

QString OffscreenStorage::getScript(const QString& slot)
{
    QString clean;
    for (const QChar c : slot) {
        // Dropping quotes and backslashes keeps the slot inside the JavaScript literal: "a-b'1"
        // becomes getItem('ab1'). A missing key gives null in the page, which || turns into the
        // empty text.
        if (c.isLetterOrNumber())
            clean += c;
    }
    return QStringLiteral("localStorage.getItem('") + clean + QStringLiteral("') || ''");
}

QFuture<std::optional<QString>> OffscreenStorage::get(const QString& origin, const QString& slot)
{
    return run(origin, getScript(slot));
}

bool OffscreenStorage::ready(const QString& origin) const
{
    return m_loadedOrigin == origin && !m_loading;
}

QFuture<bool> OffscreenStorage::ensure(const QString& origin)
{
    if (ready(origin))
        return QtFuture::makeReadyFuture(true);
    const QUrl base(Links::adminURL(origin));
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty())
        return QtFuture::makeReadyFuture(false);
    // A second call for the origin already being loaded skips this and only adds a waiter, so the
    // load isn't restarted.
    if (m_loadingOrigin != origin) {
        m_loadedOrigin.reset();
        m_loadingOrigin = origin;
        // With this base its web storage is the origin's web storage.
        m_page->setHtml(QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>vorbel</title>"), base);
    }
    const int id = m_nextId++;
    auto waiter = started<bool>();
    m_waiters.insert(id, waiter);
    QTimer::singleShot(m_wait, this, [this, id] {
        // Once finish has emptied the map, take returns a null pointer and the late timer does
        // nothing.
        if (const auto w = m_waiters.take(id))
            settle(w, false);
    });
    return waiter->future();
}

void OffscreenStorage::finish(bool ok)
{
    if (ok)
        m_loadedOrigin = m_loadingOrigin;
    m_loadingOrigin.reset();
    // The map is emptied before settling, so a continuation that calls ensure adds to a fresh map
    // and not to the one being walked.
    const auto waiters = std::exchange(m_waiters, {});
    for (const auto& w : waiters)
        settle(w, ok);
}

QFuture<std::optional<QString>> OffscreenStorage::run(const QString& origin, const QString& js)
{
    auto promise = started<std::optional<QString>>();
    QFuture<std::optional<QString>> future = promise->future();
    ensure(origin).then(this, [this, promise, origin, js](bool ok) {
        if (!ok)
            return settle(promise, std::optional<QString>());
        auto once = std::make_shared<ResumeOnce>();
        const QPointer<OffscreenStorage> self(this);
        m_page->runJavaScript(WebScript::guarded(js), [self, once, promise, origin](const QVariant& value) {
            if (!once->take())
                return;
            // A load for another origin replaced the page meanwhile: the
            // answer may come from that origin's storage.
            if (!self || !self->ready(origin))
                return settle(promise, std::optional<QString>());
            settle(promise, WebScript::answer(value));
        });
        // This wait starts after the load, so with 8000 ms a run can take about 16 seconds in
        // total.
        QTimer::singleShot(m_wait, this, [once, promise] {
            if (once->take())
                settle(promise, std::optional<QString>());
        });
    });
    return future;
}
