#pragma once

#include "web/AdminKeyRead.h"
#include "web/WebKeyStorage.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

// Keeps the studio key in the web storage of the studio page's origin (the
// studio's own pages see the same key) with an in-memory copy, so that most
// reads cost nothing. Nothing is written to the settings or to a file, and
// the key is never logged or shown. Main thread only, but for keyAtHand().
class StudioKeyStore : public QObject {
    Q_OBJECT
public:
    // The storage slot of the studio key, and the slot an administrator's key
    // may be left in by the web pages (removed whenever the key is written or cleared).
    static inline const QString slot = QStringLiteral("vorbelStudioKey");
    static inline const QString adminSlot = QStringLiteral("vorbelAdminKey");

    // `storage` must outlive the store. `origin` gives the origin (scheme,
    // host, port) of the configured web address, or nothing; it is asked at
    // every operation. `visibleWait` bounds the wait for the visible page.
    StudioKeyStore(WebKeyStorage& storage, std::function<std::optional<QString>()> origin, QObject* parent = nullptr,
                   std::chrono::milliseconds visibleWait = std::chrono::seconds(8));

    // The key: from memory, else from the visible page, else from the hidden one.
    QFuture<AdminKeyRead> read();
    // Normalises the entered text and writes it; true when the key was written.
    QFuture<bool> save(const QString& text);
    // Forgets the key and removes it from storage (memory is dropped even when
    // the storage cannot be reached); true only when the storage was cleared.
    QFuture<bool> clear();
    // Drops the in-memory copy; the next read goes to storage, and a read
    // still on its way answers notReady.
    void forgetMemory()
    {
        remember(std::nullopt);
        ++m_generation;
    }
    // The in-memory copy when it was read or written for `origin`, else
    // nothing. From any thread.
    std::optional<QString> keyAtHand(const QString& origin) const;
    // The hash of the in-memory copy (stable during this run), or nothing.
    std::optional<size_t> cachedKeyHash() const;

    // The scripts run in the pages.
    static QString readScript(const QString& slotName);
    static QString saveScript(const QString& key);
    static QString clearScript();

private:
    // A read's answer counts only while nothing dropped the key and the web
    // address still has the origin the read was made for.
    struct ReadTag {
        quint64 generation;
        QString origin;
    };
    bool current(const ReadTag& tag) const;
    void readHidden(const ReadTag& tag, const std::function<void(AdminKeyRead)>& resolve);
    void reloadHolder(const QString& origin);
    // Keeps `key` as the in-memory copy, for `origin`.
    void remember(std::optional<QString> key, const QString& origin = {});

    WebKeyStorage& m_storage;
    const std::function<std::optional<QString>()> m_origin;
    const std::chrono::milliseconds m_visibleWait;
    std::optional<QString> m_memory; // written under m_memoryLock, with the origin it belongs to
    QString m_memoryOrigin;
    mutable std::mutex m_memoryLock;
    quint64 m_generation = 0;
};
