/*
 * Wraps an OpenSSL digest context that add feeds and result finishes; ofFile does both for a whole
 * file. A null context stands for failure, so an error in an earlier step surfaces as an empty
 * digest.
 */
#include "ftp/Sha256.h"

#include <QFile>

#include <openssl/evp.h>

void Sha256::Free::operator()(evp_md_ctx_st* ctx) const
{
    EVP_MD_CTX_free(ctx);
}

Sha256::Sha256()
    : m_ctx(EVP_MD_CTX_new())
{
    if (!m_ctx || EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) != 1)
        m_ctx.reset();
}

Sha256::~Sha256() = default;

void Sha256::add(const char* data, qsizetype size)
{
    if (m_ctx && EVP_DigestUpdate(m_ctx.get(), data, size_t(size)) != 1)
        m_ctx.reset();
}

QByteArray Sha256::result()
{
    // Room for OpenSSL's largest digest, cut below to the 32 bytes SHA-256 reports.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (!m_ctx || EVP_DigestFinal_ex(m_ctx.get(), reinterpret_cast<unsigned char*>(digest.data()), &size) != 1)
        return {};
    // Makes a later add do nothing and a second result return empty.
    m_ctx.reset();
    digest.resize(size);
    return digest;
}

QByteArray Sha256::ofFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Sha256 hash;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.add(chunk.constData(), n);
    }
    return hash.result();
}
