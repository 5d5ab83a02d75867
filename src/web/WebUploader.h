#pragma once

#include <QByteArray>
#include <QString>

// The photo uploader.
class WebUploader {
public:
    // The content digest sent with every upload: the MD5 of the bytes in
    // standard Base64 (24 characters).
    static QString md5(const QByteArray& bytes);
};
