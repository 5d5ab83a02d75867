#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct evp_md_ctx_st;

// SHA-256 through the system's crypto library, several times faster than
// Qt's own: a 24-megapixel photo is hashed while it arrives and again at a
// start, so its cost counts.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, qsizetype size);
    // The 32-byte digest of everything added; the hash cannot be used after.
    QByteArray result();

    // The digest of a whole file; empty when it cannot be read.
    static QByteArray ofFile(const QString& path);

private:
    struct Free {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_ctx;
};
