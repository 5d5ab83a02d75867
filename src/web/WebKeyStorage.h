#pragma once

#include "web/AdminKeyRead.h"

#include <QFuture>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The way into the web storage (local storage) of the studio page's origin:
// the visible studio page, while it exists, and a hidden page of the origin
// that shares its storage. The embedded web view implements it; tests use an
// in-memory double. Every call is made on the main thread.
class WebKeyStorage {
public:
    virtual ~WebKeyStorage() = default;

    // The visible studio page still exists.
    virtual bool hasVisiblePage() const = 0;

    // Reads a slot through the visible page. When the slot name is usable
    // (ASCII letters and digits), the page is not loading and shows `origin`,
    // it evaluates "localStorage.getItem('<slot>') || ''" there and answers
    // key (trimmed, non-empty), none (empty) or notReady (the script failed);
    // otherwise it answers notReady at once. Calls `done` at most once, on the
    // main thread; a page that hangs may never call it.
    virtual void readVisibleSlot(const QString& origin, const QString& slot, std::function<void(AdminKeyRead)> done) = 0;

    // Runs a script in a hidden blank page of `origin` (loaded on demand, with
    // the origin's administration address as its base) and gives the script's
    // result when it is a text; nothing when the page did not load, the script
    // failed or gave no text, or no answer came within 8 seconds.
    virtual QFuture<std::optional<QString>> runHidden(const QString& origin, const QString& script) = 0;

    // Loads an address into the visible page with a 60-second time-out,
    // without recording it as the page's own address.
    virtual void loadVisible(const QUrl& url) = 0;
};
