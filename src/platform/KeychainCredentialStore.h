#pragma once

#include "platform/CredentialStore.h"

#include <QObject>

#include <chrono>

// The desktop's secret service (Secret Service over D-Bus, or KWallet)
// through QtKeychain's asynchronous jobs. Never falls back to a plain-text
// copy: a session without any store answers `noService`, and so does one
// whose bus lists a store it cannot start; a store that refuses (a locked
// keyring, whose items a lookup cannot see) or has not answered within the
// time limit answers `unavailable`.
class KeychainCredentialStore final : public QObject, public CredentialStore {
    Q_OBJECT
public:
    explicit KeychainCredentialStore(std::chrono::milliseconds limit = std::chrono::seconds(20));

    void read(const QString& service, const QString& key, Reply reply) override;
    void write(const QString& service, const QString& key, const QString& secret, Reply reply) override;
    // Follows the secret service's arrival on the session bus and its
    // collections' changes (an unlock among them).
    void watch(std::function<void()> changed) override;

private slots:
    void collectionChanged();

private:
    void confirmAbsent(const QString& service, const QString& key, Reply reply);
    void failed(const QString& error, Reply reply);

    std::chrono::milliseconds m_limit;
    std::function<void()> m_changed;
};
