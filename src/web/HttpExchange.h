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
    double timeout = 30;  // seconds at under a byte a second (silent or dripping) before it gives up
    std::optional<double> total; // seconds the whole exchange may take; four times `timeout` when absent
    qint64 maxReply = kJsonReply; // bytes of reply body taken, counted decoded; a longer one fails

    static constexpr qint64 kJsonReply = 2LL * 1024 * 1024;

    bool operator==(const HttpRequest&) const = default;
};

// What one exchange gave: the HTTP status (0 without a reply), the body
// (decoded when it came compressed), and the transport failure when there
// was no complete reply (a reply longer than the request takes is a
// ProtocolFailure, one that took too long a TimeoutError).
struct HttpExchange {
    int status = 0;
    QByteArray body;
    std::optional<QNetworkReply::NetworkError> error;
    std::optional<QString> finalHost;

    bool operator==(const HttpExchange&) const = default;
};
