#pragma once

#include "platform/CredentialStore.h"

#include <chrono>

// The desktop's secret service (Secret Service over D-Bus, or KWallet)
// through QtKeychain. Never falls back to a plain-text copy: a machine
// without a reachable store answers `unavailable`.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(std::chrono::milliseconds limit = std::chrono::seconds(20));

    Result read(const QString& service, const QString& key) override;
    Result write(const QString& service, const QString& key, const QString& secret) override;

private:
    std::chrono::milliseconds m_limit;
};
