#include "web/WebUploader.h"

#include <QCryptographicHash>

QString WebUploader::md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toBase64());
}
