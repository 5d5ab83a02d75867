#pragma once

#include "platform/CredentialStore.h"

#include <QHash>

// A credential store held in memory: the test double of the system's store.
// `reachable` false makes every call answer `unavailable`, like a machine
// without a running secret service.
class MemoryCredentialStore final : public CredentialStore {
public:
    Result read(const QString& service, const QString& key) override;
    Result write(const QString& service, const QString& key, const QString& secret) override;

    bool reachable = true;
    int writes = 0;
    QHash<QString, QString> secrets; // "service/key" -> secret

    static QString slot(const QString& service, const QString& key) { return service + QLatin1Char('/') + key; }
};
