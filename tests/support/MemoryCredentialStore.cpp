/*
 * Answers credential reads, checks and writes from a hash, each call passing a decision and a
 * reply to later(). The decision runs only when the answer goes out, from a timer or from
 * answer(), so flags or secrets changed in between still count.
 */
#include "MemoryCredentialStore.h"

#include <QCoreApplication>
#include <QTimer>

// Queued timers share this flag; once it is false they neither touch the dead store nor call the
// reply.
MemoryCredentialStore::~MemoryCredentialStore()
{
    *m_alive = false;
}

void MemoryCredentialStore::read(const QString& service, const QString& key, Reply reply)
{
    ++reads;
    later([this, slot = slot(service, key)] { return lookUp(slot); }, std::move(reply));
}

void MemoryCredentialStore::check(const QString& service, const QString& key, Reply reply)
{
    ++checks;
    later([this, slot = slot(service, key)] { return lookUp(slot); }, std::move(reply));
}

void MemoryCredentialStore::write(const QString& service, const QString& key, const QString& secret, Reply reply)
{
    later(
        [this, slot = slot(service, key), secret]() -> Result {
            if (const auto refused = refusal(Status::noCollection))
                return *refused;
            // Counted only when the secret is kept, while reads and checks count at the call.
            ++writes;
            secrets.insert(slot, secret);
            return {Status::ok, secret, {}};
        },
        std::move(reply));
}

// The first false flag wins: with both collection and reachable false, a read gets notFound and a
// write noCollection, not unavailable.
std::optional<CredentialStore::Result> MemoryCredentialStore::refusal(Status noKeyring) const
{
    if (!present)
        return Result{Status::noService, {}, QStringLiteral("no secret service")};
    if (!answering)
        return Result{Status::noAnswer, {}, QStringLiteral("the secret service did not answer")};
    if (!collection)
        return Result{noKeyring, {}, noKeyring == Status::notFound ? QString() : QStringLiteral("no keyring")};
    if (!reachable)
        return Result{Status::unavailable, {}, QStringLiteral("the keyring is locked")};
    return std::nullopt;
}

CredentialStore::Result MemoryCredentialStore::lookUp(const QString& slot) const
{
    if (const auto refused = refusal(Status::notFound))
        return *refused;
    const auto it = secrets.constFind(slot);
    if (it == secrets.constEnd())
        return {Status::notFound, {}, {}};
    return {Status::ok, *it, {}};
}

void MemoryCredentialStore::answer()
{
    // Emptied before the loop, so a call made from a reply while holding is set waits for the next
    // answer() instead of growing the list being walked.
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
