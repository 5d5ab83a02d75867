#include "MemoryCredentialStore.h"

CredentialStore::Result MemoryCredentialStore::read(const QString& service, const QString& key)
{
    if (!reachable)
        return {Status::unavailable, {}, QStringLiteral("no secret service")};
    const auto it = secrets.constFind(slot(service, key));
    if (it == secrets.constEnd())
        return {Status::notFound, {}, {}};
    return {Status::ok, *it, {}};
}

CredentialStore::Result MemoryCredentialStore::write(const QString& service, const QString& key, const QString& secret)
{
    if (!reachable)
        return {Status::unavailable, {}, QStringLiteral("no secret service")};
    ++writes;
    secrets.insert(slot(service, key), secret);
    return {Status::ok, secret, {}};
}
