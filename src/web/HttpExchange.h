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
    // Seconds for the connection; then, while the request goes out, over
    // which it must move at 1 KiB a second at least; then for the whole reply
    // once the request is out.
    double timeout = 30;
    qint64 maxReply = kJsonReply; // bytes of reply body taken, counted decoded; a longer one fails
    // Redirects followed, at most this many (a GET's); none by default, a
    // redirect is then the answer. One from https never goes to plain http.
    int redirects = 0;

    static constexpr qint64 kJsonReply = 2LL * 1024 * 1024;

    bool operator==(const HttpRequest&) const = default;
};

// What one exchange gave: the HTTP status (0 without a reply), the body
// (decoded when it came compressed), and the transport failure when there
// was no complete reply (a reply longer than the request takes is a
// ProtocolFailure, an exchange past a bound of its `timeout` a TimeoutError).
struct HttpExchange {
    int status = 0;
    QByteArray body;
    std::optional<QNetworkReply::NetworkError> error;
    std::optional<QString> finalHost;

    bool operator==(const HttpExchange&) const = default;
};
