/*
 * Checks SHA-256 of whole files against Qt's own digest of the same bytes, and of a message fed in
 * pieces against a fixed digest.
 */
#include "ftp/Sha256.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Sha256, FilesOfEverySizeHashAsQtDoes)
{
    // Sizes around the chunk the file is read in, and an empty file.
    QTemporaryDir dir;
    for (const qsizetype size : {qsizetype(0), qsizetype(3), qsizetype(1 << 20), qsizetype((1 << 20) + 1), qsizetype(3'000'017)}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        // The bytes repeat only after 1792 (7 * 256), which does not divide 1 << 20, so a chunk
        // read twice or out of order changes the digest.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 31 + i / 7);
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_EQ(Sha256::ofFile(path), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    }
    EXPECT_EQ(QString::fromLatin1(Sha256::ofFile(dir.filePath(QStringLiteral("missing.jpg"))).toHex()), QString());
}

TEST(Sha256, KnownDigestAddedInPieces)
{
    Sha256 hash;
    // The split must not show: the expected value is the digest of "abc".
    hash.add("a", 1);
    hash.add("bc", 2);
    EXPECT_EQ(hash.result().toHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
