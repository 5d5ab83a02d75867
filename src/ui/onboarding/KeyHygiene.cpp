/*
 * Clears one localStorage slot with JavaScript and works on from what the page answers.
 * userScript() supplies the script that acts inside pages as they run, while dropOwnerKey() and
 * recheck() run the short removal script from outside, the first in a hidden page with one retry,
 * the second through web.ui(). Their answers arrive later, when the holder or the engine may be
 * gone, so the callbacks keep QPointers and test them before use.
 */
#include "ui/onboarding/KeyHygiene.h"

#include "core/Links.h"
#include "core/SyncEngine.h"
#include "ui/kit/WebHolder.h"
#include "ui/kit/WebOffscreenStorage.h"
#include "ui/kit/WebScript.h"

#include <QPointer>
#include <QPromise>
#include <QWebEngineView>

#include <memory>

namespace KeyHygiene {

namespace {

// Placeholders in the page script, replaced by JSON string literals.
const char* const pageScript = R"JS((function () {
  var slot = SLOT, flag = FLAG, bannerText = BANNER;
  try { localStorage.removeItem(slot); } catch (e) {}
  try {
    var setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key) {
      if (String(key) === slot) return;
      return setItem.apply(this, arguments);
    };
  } catch (e) {}

  function block(key) {
    try { if (key && localStorage.getItem('vorbelStudioKey') === key) localStorage.removeItem('vorbelStudioKey'); } catch (e) {}
    try { localStorage.removeItem(slot); } catch (e) {}
    try { sessionStorage.removeItem('vorbelTestKey'); } catch (e) {}
    try { sessionStorage.setItem(flag, '1'); } catch (e) {}
    try { location.replace(location.pathname); } catch (e) {}
  }
  function headerKey(init) {
    try {
      var headers = init && init.headers;
      if (!headers) return '';
      if (typeof headers.get === 'function') return headers.get('x-admin-key') || '';
      return headers['x-admin-key'] || headers['X-Admin-Key'] || '';
    } catch (e) { return ''; }
  }
  if (typeof window.fetch === 'function') {
    var previous = window.fetch;
    window.fetch = function (input, init) {
      var promise = previous.apply(this, arguments);
      var address = '';
      try { address = String(typeof input === 'string' ? input : (input && input.url) || ''); } catch (e) { address = ''; }
      if (address.indexOf('/api/admin/') < 0) return promise;
      var key = headerKey(init);
      var list = /\/api\/admin\/studios(\?|$)/.test(address);
      return promise.then(function (response) {
        if (!response || !response.ok) return response;
        return response.clone().json().then(function (json) {
          if (json && (json.role === 'owner' || (list && Array.isArray(json.studios)))) {
            block(key);
            return new Promise(function () {});
          }
          return response;
        }, function () { return response; });
      });
    };
  }

  function banner() {
    try {
      var box = document.createElement('div');
      box.id = 'vorbel-owner-blocked';
      box.setAttribute('role', 'alert');
      box.textContent = bannerText;
      box.style.cssText = 'position:fixed;left:12px;right:12px;top:12px;z-index:2147483647;padding:12px 16px;border-radius:12px;background:#b42318;color:#fff;font:600 15px -apple-system,system-ui,sans-serif;box-shadow:0 6px 24px rgba(0,0,0,.25)';
      document.body.appendChild(box);
      setTimeout(function () { try { box.remove(); } catch (e) {} }, 12000);
    } catch (e) {}
  }
  try {
    if (sessionStorage.getItem(flag) === '1') {
      sessionStorage.removeItem(flag);
      if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', banner);
      else banner();
    }
  } catch (e) {}
})();)JS";

// Notes whether a key is there, removes it and answers "removed" or "none".
QString removeScript()
{
    // Looking and removing happen in one script, so the answer describes exactly this removal.
    // Comparing with null makes an empty stored value count as a key. If storage access throws,
    // the answer is "none", the same as for no key.
    return QStringLiteral("(function(){try{var had=localStorage.getItem(") + WebScript::literal(slot)
        + QStringLiteral(")!==null;localStorage.removeItem(") + WebScript::literal(slot)
        + QStringLiteral(");return had?'removed':'none';}catch(e){return 'none';}})()");
}

} // namespace

// The script empties the slot and wraps Storage.prototype.setItem to ignore later writes to it. It
// also wraps fetch: if a successful /api/admin/ answer has the role owner, or the studios address
// returns a list, it clears the stored keys, sets a session flag and reloads the path without its
// query. The caller then gets a promise that never settles, so the page does not act on that
// answer. The next load finds the flag, removes it and shows the banner once.
const QString& userScript()
{
    // Built once, at the first call. The replacement is case-sensitive, so the script's own
    // lower-case slot and flag stay as they are, but any new upper-case SLOT, FLAG or BANNER in
    // its text would be replaced too.
    static const QString script = QString::fromUtf8(pageScript)
                                      .replace(QStringLiteral("SLOT"), WebScript::literal(slot))
                                      .replace(QStringLiteral("FLAG"), WebScript::literal(blockedFlag))
                                      .replace(QStringLiteral("BANNER"), WebScript::literal(bannerText));
    return script;
}

QFuture<std::optional<bool>> dropOwnerKeyResult(QWebEngineProfile& profile, const QString& origin, QObject& owner)
{
    // The continuations take no context object: one that went first would
    // stop them. They run on the main thread, where the page answers.
    const QPointer<OffscreenStorage> storage = new OffscreenStorage(profile, &owner);
    return storage->run(origin, removeScript())
        .then([storage](const std::optional<QString>& text) {
            // Deletion is put off to the event loop, since this may run while the object is still
            // delivering its answer. The pointer is tested because the owner may have destroyed it
            // first.
            if (storage)
                storage->deleteLater();
            // "removed" becomes true, any other text false, and a missing text stays empty, which
            // dropOwnerKey() takes as the sign to retry.
            return text ? std::optional<bool>(*text == QLatin1String("removed")) : std::nullopt;
        })
        .onCanceled([] { return std::optional<bool>(); });
}

void dropOwnerKey(WebHolder& web, SyncEngine& engine, std::function<void()> then)
{
    const std::optional<QString> origin = Links::origin(engine.webURL());
    if (!origin)
        return then();
    const QPointer<WebHolder> holder(&web);
    const QPointer<SyncEngine> eng(&engine);
    auto finish = [eng, then](std::optional<bool> removed) {
        // Comparing the optional with true rules out both false and no answer, so the log line
        // appears only for a real removal. The caller's function runs in every case, even if the
        // engine is gone.
        if (removed == true && eng)
            eng->appendLog(logLine);
        then();
    };
    dropOwnerKeyResult(web.profile(), *origin, web).then([holder, origin, finish](std::optional<bool> first) {
        if (!holder)
            return; // the application is closing
        // An optional holding false still tests as true here, so "there was no key" ends the run
        // as well. Only a missing answer goes on to the second attempt.
        if (first)
            return finish(first);
        // No answer: exactly one more attempt, and its answer counts.
        dropOwnerKeyResult(holder->profile(), *origin, *holder).then([holder, finish](std::optional<bool> second) {
            if (holder)
                finish(second);
        });
    });
}

// The engine may be null; then only the log line is left out.
void recheck(WebHolder& web, SyncEngine* engine)
{
    const QPointer<WebHolder> holder(&web);
    const QPointer<SyncEngine> eng(engine);
    web.ui().runJavaScript(removeScript(), [holder, eng](const QVariant& answer) {
        // This also keeps the reload from repeating: once the slot is empty, the check after the
        // reload answers "none" and stops here.
        if (answer.toString() != QLatin1String("removed"))
            return;
        if (eng)
            eng->appendLog(logLine);
        // Clearing the storage does not reach values the running page has already read, so the
        // page is started afresh.
        if (holder)
            holder->view().reload();
    });
}

} // namespace KeyHygiene
