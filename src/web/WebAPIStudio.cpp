// The studio's endpoints of WebAPI: me, agreement, status and administrator
// reports, and the two plain probes (web site generation, captive portal).
#include "web/WebAPI.h"

#include "web/JsonRead.h"

#include <QNetworkRequest>

namespace {

// Sends the JSON endpoints through call, which ends in a value or an ApiError, while the two
// probes build a plain request on the client's own thread and judge the raw status and body
// themselves. The probes have no error result: what they cannot decide becomes "unknown" or an
// empty optional. The Thai text, "privacy policy", is what webGeneration looks for in the page to
// recognise the current web site.
const QString kPrivacyTitle = QString::fromUtf8("นโยบายความเป็นส่วนตัว");

} // namespace

QFuture<ApiResult<MeResult>> WebAPI::me()
{
    Endpoint e;
    e.method = "GET";
    e.path = QStringLiteral("me");
    e.accept = [](const QJsonObject& o) {
        const QJsonValue role = o.value(QLatin1String("role"));
        return role == QJsonValue(QStringLiteral("studio")) || role == QJsonValue(QStringLiteral("owner"));
    };
    auto clock = m_config.clock;
    auto map = [clock](const QJsonObject& o, int status) -> ApiResult<MeResult> {
        // An owner's reply is settled here, before the studio parser sees it; "versions" may be
        // missing and then keeps its default.
        if (o.value(QLatin1String("role")) == QJsonValue(QStringLiteral("owner"))) {
            const QJsonValue versions = o.value(QLatin1String("versions"));
            OwnerInfo owner;
            if (versions.isObject())
                owner.versions = WebVersions::fromJson(versions.toObject());
            return MeResult(owner);
        }
        if (auto info = StudioInfo::parse(o, clock()))
            return MeResult(std::move(*info));
        return ApiError::local(ApiCode::unexpected, {}, status);
    };
    return call<MeResult>(std::move(e), map).then([](const ApiResult<MeResult>& r) -> ApiResult<MeResult> {
        if (r.ok())
            return r;
        // An older web site has no "me" yet; a login page answering 404 stays captive.
        const ApiError& error = r.error();
        // Both the HTTP status and the error code are checked, as either may tell that the
        // endpoint is missing.
        const bool missing = error.status == 404 || error.status == 405 || error.code == ApiCode::not_found
            || error.code == ApiCode::method_not_allowed;
        // A missing endpoint becomes a successful result holding OldWeb, so callers must look at
        // which kind of MeResult they got. Other failures, such as a 500, stay errors.
        if (error.code != ApiCode::captive && missing)
            return MeResult(OldWeb{});
        return r;
    });
}

QFuture<ApiResult<void>> WebAPI::pdpaAccept(const QString& version)
{
    const QJsonObject body{{QStringLiteral("version"), version}};
    return call<void>(jsonPost(QStringLiteral("pdpa-accept"), body), [](const QJsonObject&, int) { return ApiResult<void>(); });
}

QFuture<ApiResult<bool>> WebAPI::status(const StatusBody& body)
{
    // The value is the reply's "skipped" flag, not a sign of success: false is the ordinary
    // outcome, and a failure comes as an ApiError.
    return call<bool>(jsonPost(QStringLiteral("status"), body.toJson()), [](const QJsonObject& o, int) {
        return ApiResult<bool>(JsonRead::flag(o.value(QLatin1String("skipped")), false));
    });
}

QFuture<ApiResult<QString>> WebAPI::report(const QString& text)
{
    Endpoint e;
    e.method = "POST";
    e.path = QStringLiteral("report");
    e.body = text.toUtf8();
    e.contentType = "text/plain; charset=utf-8";
    // The default of 30 seconds is too short here; reportTimeout raises it to at least 60.
    e.timeout = reportTimeout(m_config.timeout);
    e.accept = okTrue;
    return call<QString>(std::move(e), [](const QJsonObject& o, int) {
        const QJsonValue id = o.value(QLatin1String("id"));
        if (id.isString())
            return ApiResult<QString>(id.toString());
        // Whole numbers are tried first because QString::number shortens a double to six digits:
        // 1234567 would become "1.23457e+06". A reply without a usable id still succeeds, with an
        // empty text.
        if (const auto whole = JsonRead::integer(id))
            return ApiResult<QString>(QString::number(*whole));
        if (const auto number = JsonRead::number(id))
            return ApiResult<QString>(QString::number(*number));
        return ApiResult<QString>(QString());
    });
}

QFuture<WebGeneration> WebAPI::webGeneration()
{
    return onOwnThread<WebGeneration>([this](auto resolve) {
        // The base is read inside the task, on the thread where setBase is called, so the two
        // cannot overlap.
        const QUrl privacy(trimmedBase(m_config.base) + QStringLiteral("/privacy"), QUrl::StrictMode);
        if (!privacy.isValid() || !allowedBase(privacy))
            return resolve(WebGeneration::unknown);
        QNetworkRequest request = plainRequest(privacy, m_config.timeout);
        request.setRawHeader("cache-control", "no-store");
        exchange(request, "GET", std::nullopt, [resolve](const Exchange& x) {
            // A redirect says nothing about the site itself, so it counts as unknown. Of the other
            // answers, a 200 with the title means new; a 404 or a 200 without it means old.
            if (x.error || x.status == 0 || (x.status >= 300 && x.status <= 399))
                return resolve(WebGeneration::unknown);
            const bool current = x.status == 200 && QString::fromUtf8(x.body).contains(kPrivacyTitle);
            resolve(current ? WebGeneration::new_ : WebGeneration::old);
        });
    });
}

QFuture<std::optional<bool>> WebAPI::captiveProbeOK()
{
    return onOwnThread<std::optional<bool>>([this](auto resolve) {
        // An empty result means "cannot tell": the probe is disabled, its address is invalid or no
        // answer came. False means that something answered, but not with the expected page.
        if (!m_config.captiveProbe || !m_config.captiveProbe->isValid())
            return resolve(std::nullopt);
        // The probe has its own bound of 10 seconds, whatever the configured timeout.
        exchange(plainRequest(*m_config.captiveProbe, 10), "GET", std::nullopt, [resolve](const Exchange& x) {
            if (x.error || x.status == 0)
                return resolve(std::nullopt);
            resolve(x.status == 200 && QString::fromUtf8(x.body).contains(QLatin1String("Success")));
        });
    });
}
