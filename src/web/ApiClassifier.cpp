/*
 * Sorts an HTTP exchange into a JSON object or an error with one code. classify() tests the
 * transport failure, the answering host, the redirect status and the JSON body in that order, and
 * the first match decides. A JSON error reply may name its own code, which wins over the one
 * derived from the status. Each error also carries a short excerpt of the body.
 */
#include "web/ApiClassifier.h"

#include "web/JsonRead.h"

#include "core/Graphemes.h"

namespace {

ApiCode transportCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return ApiCode::timeout;
    // A network's login page that intercepts the connection often shows up as a failed handshake
    // or a redirect, so these count as captive and not as offline.
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return ApiCode::captive;
    case QNetworkReply::ProtocolFailure:
        return ApiCode::unexpected;
    default:
        return ApiCode::offline;
    }
}

// The codes only the client makes never come from a reply's "error" member.
bool clientOnly(ApiCode code)
{
    return code == ApiCode::captive || code == ApiCode::offline || code == ApiCode::timeout
        || code == ApiCode::unexpected;
}

ApiCode codeForStatus(int status)
{
    if (status == 401)
        return ApiCode::unauthorized;
    if (status == 405)
        return ApiCode::method_not_allowed;
    if (status == 404)
        return ApiCode::not_found;
    return status >= 500 ? ApiCode::server_error : ApiCode::unexpected;
}

ApiError errorReply(int status, const QJsonObject& o, const QString& raw)
{
    // The status supplies the fallback: 503 without a usable name stays server_error. A name
    // replaces it only if it is known and not reserved for the client.
    ApiError e = ApiError::local(codeForStatus(status), raw, status);
    const QJsonValue named = o.value(QLatin1String("error"));
    if (named.isString()) {
        if (const auto code = ApiCodes::fromRaw(named.toString()); code && !clientOnly(*code))
            e.code = *code;
    }
    e.limitMB = JsonRead::truncated(o.value(QLatin1String("limitMB")));
    e.limitKB = JsonRead::truncated(o.value(QLatin1String("limitKB")));
    e.max = JsonRead::truncated(o.value(QLatin1String("max")));
    e.usageBytes = JsonRead::truncated(o.value(QLatin1String("usageBytes")));
    e.maxBytes = JsonRead::truncated(o.value(QLatin1String("maxBytes")));
    e.maxDeleteAt = JsonRead::optionalText(o.value(QLatin1String("maxDeleteAt")));
    if (const auto version = JsonRead::optionalText(o.value(QLatin1String("version")), true))
        e.version = version->left(40);
    return e;
}

ApiCode codeForNonJson(int status)
{
    // A success status without a JSON object suggests that something other than the back end
    // answered, such as a login page.
    if (status >= 200 && status <= 299)
        return ApiCode::captive;
    if (status == 429)
        return ApiCode::too_many;
    if (status == 413)
        return ApiCode::too_large;
    if (status >= 500)
        return ApiCode::server_error;
    return ApiCode::captive;
}

// UTF-8 text of bytes whose end may cut a character: the cut character
// becomes one replacement character (the decoder would give one per byte).
QString decodeCut(const QByteArray& bytes)
{
    // `lead` is where the decodable part ends. A cut UTF-8 character has its first byte among the
    // last three, so looking three back is enough. If the text ends in E0 B8, the byte two back
    // announces three bytes, so both are dropped and one replacement character is added. If it
    // ends in E0 B8 81, the character is complete and nothing is dropped.
    qsizetype lead = bytes.size();
    for (int back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes.at(bytes.size() - back));
        if ((byte & 0xC0) != 0x80) { // not a continuation byte
            const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > back)
                lead = bytes.size() - back;
            break;
        }
    }
    QString text = QString::fromUtf8(bytes.left(lead));
    if (lead < bytes.size())
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

} // namespace

namespace ApiClassifier {

QString rawExcerpt(const QByteArray& body)
{
    // The bytes are limited before decoding, so the size of the body does not matter; this limit
    // is what can cut a character.
    return Graphemes::first(decodeCut(body.left(400)), 200);
}

ApiResult<QJsonObject> classify(int status, const QByteArray& body,
                                std::optional<QNetworkReply::NetworkError> error,
                                const std::optional<QString>& finalHost, const QString& expectedHost)
{
    const QString raw = rawExcerpt(body);
    if (error)
        return ApiError::local(transportCode(*error), raw);
    // Tested before the body is parsed, since a foreign host may answer with JSON too. Without a
    // finalHost the test is skipped.
    if (finalHost && finalHost->toLower() != expectedHost.toLower())
        return ApiError::local(ApiCode::captive, raw, status);
    if (status >= 300 && status <= 399)
        return ApiError::local(ApiCode::captive, raw, status);
    if (const auto o = JsonRead::object(body)) {
        // An "error" member makes even a 2xx reply a failure: status 200 with the name "closed"
        // gives the code closed.
        if (status < 200 || status > 299 || o->contains(QLatin1String("error")))
            return errorReply(status, *o, raw);
        return *o;
    }
    return ApiError::local(codeForNonJson(status), raw, status);
}

} // namespace ApiClassifier
