#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

// One HTTP request as the client sends it: nothing is added but the
// transport's own framing (host, length, accepted encodings).
struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body;
    double timeout = 30; // seconds without a byte going either way before it gives up

    bool operator==(const HttpRequest&) const = default;
};

// What one exchange gave: the HTTP status (0 without a reply), the body
// (decoded when it came compressed), and the transport failure when there
// was no complete reply.
struct HttpExchange {
    int status = 0;
    QByteArray body;
    std::optional<QNetworkReply::NetworkError> error;
    std::optional<QString> finalHost;

    bool operator==(const HttpExchange&) const = default;
};
