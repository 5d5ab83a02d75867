#pragma once

#include "platform/CredentialStore.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

// A credential store held in memory: the test double of the system's store.
// Answers on the next turn of the event loop, like the real one; with
// `holding` set, answers wait until `answer()` lets them go. `reachable`
// false makes every call answer `unavailable`, like a locked keyring that
// may hold the secret; `answering` false makes every call answer `noAnswer`,
// like a secret service that hangs; `collection` false makes it keep
// nothing (reads find nothing, writes answer `noCollection`), like a secret
// service where no keyring was ever made; `present` false makes every call
// answer `noService`, like a session without any secret service;
// `announce()` tells the watcher that it may have changed.
class MemoryCredentialStore final : public CredentialStore {
public:
    ~MemoryCredentialStore() override;

    void read(const QString& service, const QString& key, Reply reply) override;
    // Answers as `read` does; counted apart.
    void check(const QString& service, const QString& key, Reply reply) override;
    void write(const QString& service, const QString& key, const QString& secret, Reply reply) override;
    void watch(std::function<void()> changed) override { m_changed = std::move(changed); }

    // Lets the held answers go, oldest first; the state of the store decides
    // them now.
    void answer();
    void announce() const
    {
        if (m_changed)
            m_changed();
    }
    int waiting() const { return int(m_held.size()); }

    bool reachable = true;
    bool answering = true;
    bool collection = true;
    bool present = true;
    bool holding = false;
    int reads = 0;
    int checks = 0;
    int writes = 0;
    QHash<QString, QString> secrets; // "service/key" -> secret

    static QString slot(const QString& service, const QString& key) { return service + QLatin1Char('/') + key; }

private:
    // What a call would meet now, short of the secret itself.
    std::optional<Result> refusal(Status noKeyring) const;
    Result lookUp(const QString& slot) const;
    void later(std::function<Result()> decide, Reply reply);

    QList<std::pair<std::function<Result()>, Reply>> m_held;
    std::function<void()> m_changed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
