/*
 * Reads, writes and removes the studio key by running short scripts in pages of the studio's
 * origin, with a copy in memory. read() tries the copy, then the visible page under a time limit,
 * then the hidden one; save() and clear() use the hidden page and reload the visible one
 * afterwards. Forgetting or writing a key raises m_generation, so a read begun earlier is
 * discarded instead of bringing an old key back.
 */
#include "web/StudioKeyStore.h"

#include "core/Links.h"
#include "core/ResumeOnce.h"
#include "core/WhenReady.h"
#include "web/InviteCode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <memory>

namespace {

// A promise shared by the callbacks that may finish it.
template <typename T>
std::shared_ptr<QPromise<T>> startedPromise()
{
    // Shared because QPromise can only be moved, while a callback kept in a std::function must be
    // copyable.
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

// The storage's answer, or nothing when it was dropped (the page went).
QFuture<std::optional<QString>> answered(QFuture<std::optional<QString>> future)
{
    return future.onCanceled([] { return std::optional<QString>(); });
}

template <typename T>
void finish(const std::shared_ptr<QPromise<T>>& promise, T value)
{
    promise->addResult(std::move(value));
    promise->finish();
}

} // namespace

StudioKeyStore::StudioKeyStore(WebKeyStorage& storage, std::function<std::optional<QString>()> origin, QObject* parent,
                               std::chrono::milliseconds visibleWait)
    : QObject(parent)
    , m_storage(storage)
    , m_origin(std::move(origin))
    , m_visibleWait(visibleWait)
{
}

QString StudioKeyStore::readScript(const QString& slotName)
{
    // `|| ''` turns a missing slot into an empty string, which leaves the empty optional to mean
    // that no answer came.
    return QStringLiteral("localStorage.getItem('") + slotName + QStringLiteral("') || ''");
}

QString StudioKeyStore::saveScript(const QString& key)
{
    // `key` has passed InviteCode::normalize (ASCII digits and lower-case
    // letters only), and goes in as a JSON string literal all the same.
    const QByteArray array = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact);
    // QJsonDocument takes an array or an object, not a bare string, so the key is wrapped and the
    // brackets are cut off: ["abc1"] has 8 bytes, and the 6 from index 1 are "abc1" with its
    // quotes.
    const QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    // A setItem that throws ends the script before 'ok', and save() then reports false.
    return QStringLiteral("localStorage.setItem('") + slot + QStringLiteral("', ") + literal
        + QStringLiteral("); localStorage.removeItem('") + adminSlot + QStringLiteral("'); 'ok'");
}

QString StudioKeyStore::clearScript()
{
    return QStringLiteral("localStorage.removeItem('") + slot + QStringLiteral("'); localStorage.removeItem('") + adminSlot
        + QStringLiteral("'); 'ok'");
}

std::optional<size_t> StudioKeyStore::cachedKeyHash() const
{
    return m_memory ? std::optional<size_t>(InviteCode::hash(*m_memory)) : std::nullopt;
}

std::optional<QString> StudioKeyStore::keyAtHand(const QString& origin) const
{
    const std::lock_guard lock(m_memoryLock);
    return m_memoryOrigin == origin ? m_memory : std::nullopt;
}

void StudioKeyStore::remember(std::optional<QString> key, const QString& origin)
{
    // Key and origin change under one lock, so keyAtHand() on another thread cannot pair a new key
    // with an old origin.
    const std::lock_guard lock(m_memoryLock);
    m_memory = std::move(key);
    m_memoryOrigin = m_memory ? origin : QString();
}

QFuture<AdminKeyRead> StudioKeyStore::read()
{
    auto promise = startedPromise<AdminKeyRead>();
    QFuture<AdminKeyRead> future = promise->future();
    auto resolve = [promise](AdminKeyRead r) { finish(promise, std::move(r)); };
    if (m_memory) {
        resolve(AdminKeyRead::key(*m_memory));
        return future;
    }
    const std::optional<QString> origin = m_origin();
    if (!origin) {
        resolve(AdminKeyRead::notReady());
        return future;
    }
    // Fixed before the wait begins: if a read starts at generation 4 and a save raises it to 5,
    // its answer no longer counts.
    const ReadTag tag{m_generation, *origin};
    if (!m_storage.hasVisiblePage()) {
        readHidden(tag, resolve);
        return future;
    }

    // The visible page answers, or the wait runs out; only the first counts.
    auto once = std::make_shared<ResumeOnce>();
    QPointer<StudioKeyStore> self(this);
    // The timer has the store as its context and is dropped with it; the storage callback has no
    // context and needs the guarded pointer.
    QTimer::singleShot(m_visibleWait, this, [this, once, tag, resolve] {
        if (once->take())
            readHidden(tag, resolve);
    });
    m_storage.readVisibleSlot(*origin, slot, [self, once, tag, resolve](const AdminKeyRead& r) {
        if (!self || !once->take())
            return;
        if (!self->current(tag))
            return resolve(AdminKeyRead::notReady());
        switch (r.kind) {
        case AdminKeyRead::Kind::key:
            self->remember(r.value, tag.origin);
            resolve(r);
            break;
        case AdminKeyRead::Kind::none:
            resolve(r);
            break;
        // Only this case goes on to the hidden page; `none` is final. The timer can no longer
        // start a second hidden read, as `once` is already taken.
        case AdminKeyRead::Kind::notReady:
            self->readHidden(tag, resolve);
            break;
        }
    });
    return future;
}

bool StudioKeyStore::current(const ReadTag& tag) const
{
    return tag.generation == m_generation && m_origin() == tag.origin;
}

void StudioKeyStore::readHidden(const ReadTag& tag, const std::function<void(AdminKeyRead)>& resolve)
{
    whenReady(answered(m_storage.runHidden(tag.origin, readScript(slot))), this,
              [this, tag, resolve](const std::optional<QString>& text) {
            // Answers notReady rather than none, because a dropped or outdated answer does not
            // show that the slot is empty.
            if (!text || !current(tag))
                return resolve(AdminKeyRead::notReady());
            const QString key = text->trimmed();
            if (key.isEmpty())
                return resolve(AdminKeyRead::none());
            remember(key, tag.origin);
            resolve(AdminKeyRead::key(key));
        });
}

QFuture<bool> StudioKeyStore::save(const QString& text)
{
    auto promise = startedPromise<bool>();
    QFuture<bool> future = promise->future();
    const std::optional<QString> key = InviteCode::normalize(text);
    // Text that fails to normalise leaves the origin empty too, so one test covers a bad key and a
    // missing address.
    const std::optional<QString> origin = key ? m_origin() : std::nullopt;
    if (!origin) {
        finish(promise, false);
        return future;
    }
    whenReady(answered(m_storage.runHidden(*origin, saveScript(*key))), this,
              [this, promise, key, origin](const std::optional<QString>& result) {
            const bool written = result == QStringLiteral("ok");
            // After a failed write the former copy stays in use and reads on their way remain
            // valid.
            if (written) {
                ++m_generation; // a read made before the write must not override it
                remember(key, *origin);
                reloadHolder(*origin);
            }
            finish(promise, written);
        });
    return future;
}

QFuture<bool> StudioKeyStore::clear()
{
    auto promise = startedPromise<bool>();
    QFuture<bool> future = promise->future();
    // Also raises the generation, so a read already on its way cannot put the key back.
    forgetMemory();
    const std::optional<QString> origin = m_origin();
    if (!origin) {
        finish(promise, false);
        return future;
    }
    whenReady(answered(m_storage.runHidden(*origin, clearScript())), this,
              [this, promise, origin](const std::optional<QString>& result) {
            // Unlike save(), this reloads even when the script did not answer 'ok'.
            reloadHolder(*origin);
            finish(promise, result == QStringLiteral("ok"));
        });
    return future;
}

void StudioKeyStore::reloadHolder(const QString& origin)
{
    if (!m_storage.hasVisiblePage())
        return;
    if (const std::optional<QUrl> page = Links::adminLink(origin))
        m_storage.loadVisible(*page);
}
