#include "MemoryCredentialStore.h"

#include <QCoreApplication>
#include <QTimer>

MemoryCredentialStore::~MemoryCredentialStore()
{
    *m_alive = false;
}

void MemoryCredentialStore::read(const QString& service, const QString& key, Reply reply)
{
    ++reads;
    later(
        [this, slot = slot(service, key)]() -> Result {
            if (!present)
                return {Status::noService, {}, QStringLiteral("no secret service")};
            if (!reachable)
                return {Status::unavailable, {}, QStringLiteral("the keyring is locked")};
            const auto it = secrets.constFind(slot);
            if (it == secrets.constEnd())
                return {Status::notFound, {}, {}};
            return {Status::ok, *it, {}};
        },
        std::move(reply));
}

void MemoryCredentialStore::write(const QString& service, const QString& key, const QString& secret, Reply reply)
{
    later(
        [this, slot = slot(service, key), secret]() -> Result {
            if (!present)
                return {Status::noService, {}, QStringLiteral("no secret service")};
            if (!reachable)
                return {Status::unavailable, {}, QStringLiteral("the keyring is locked")};
            ++writes;
            secrets.insert(slot, secret);
            return {Status::ok, secret, {}};
        },
        std::move(reply));
}

void MemoryCredentialStore::answer()
{
    const auto held = std::exchange(m_held, {});
    for (const auto& [decide, reply] : held)
        reply(decide());
}

void MemoryCredentialStore::later(std::function<Result()> decide, Reply reply)
{
    if (holding) {
        m_held.append({std::move(decide), std::move(reply)});
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [alive = m_alive, decide = std::move(decide),
                                                         reply = std::move(reply)] {
        if (*alive)
            reply(decide());
    });
}
