/*
 * Turns a configured site address and a few checked parts into gallery links. Builders that take a
 * code go through joinCode, which checks it and passes on to join; join reduces the address to its
 * origin and parses origin plus rest strictly, so a failure at either step comes back as no URL.
 * adminURL and adminLink bypass origin because they keep the configured path. Nothing is stored
 * between calls.
 */
#include "core/Links.h"

#include "core/AsciiText.h"

#include <algorithm>

namespace {

bool isHttp(const QString& scheme)
{
    const QString s = scheme.toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

// The host as the address writes it: QUrl lower-cases it and drops the
// brackets of an IPv6 address, which would make "host:port" ambiguous.
QString hostAsWritten(const QString& text, const QUrl& url)
{
    // The caller has already parsed the text as http or https with a host, so "://" is present and
    // the authority starts right after it.
    QString authority = text.mid(text.indexOf(QLatin1String("://")) + 3);
    for (const QChar end : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = authority.indexOf(end);
        if (at >= 0)
            authority.truncate(at);
    }
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    // Only a colon after the last "]" starts a port. In "[::1]:80" the colon at 5 follows the
    // bracket at 4 and the port is cut; in "[::1]" the last colon is at 2, so the address stays
    // whole.
    const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
    if (colon > authority.lastIndexOf(QLatin1Char(']')))
        authority.truncate(colon);
    const QString host = url.host().contains(QLatin1Char(':')) ? QLatin1Char('[') + url.host() + QLatin1Char(']') : url.host();
    // The written spelling is kept only when it differs from the parsed host by case alone; any
    // other difference falls back to what QUrl understood.
    return authority.compare(host, Qt::CaseInsensitive) == 0 ? authority : host;
}

std::optional<QUrl> toUrl(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> join(const QString& base, const QString& rest)
{
    const std::optional<QString> o = Links::origin(base);
    if (!o)
        return std::nullopt;
    return toUrl(*o + rest);
}

std::optional<QUrl> joinCode(const QString& base, const QString& code, const QString& before, const QString& after = {})
{
    if (!Links::okCode(code))
        return std::nullopt;
    return join(base, before + code + after);
}

// Percent-encodes everything but letters, marks and digits of any script.
QString encodeAlphanumerics(const QString& s)
{
    QString out;
    for (const char32_t c : s.toUcs4()) {
        const QChar::Category cat = QChar::category(c);
        // Relies on the order of QChar::Category, where marks run straight into numbers and the
        // letters form a second block further on.
        const bool keep = (cat >= QChar::Mark_NonSpacing && cat <= QChar::Number_Other)
            || (cat >= QChar::Letter_Uppercase && cat <= QChar::Letter_Other);
        if (keep) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        // Each UTF-8 byte gets its own escape, so a space becomes "%20" and "-" becomes "%2D".
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            out += QStringLiteral("%%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

} // namespace

namespace Links {

std::optional<QString> origin(const QString& base)
{
    const QString text = base.trimmed();
    const std::optional<QUrl> url = toUrl(text);
    if (!url || !isHttp(url->scheme()) || url->host().isEmpty())
        return std::nullopt;
    QString result = url->scheme().toLower() + QStringLiteral("://") + hostAsWritten(text, *url);
    if (url->port() != -1)
        result += QLatin1Char(':') + QString::number(url->port());
    return result;
}

bool okCode(const QString& code)
{
    return code.size() >= 6 && code.size() <= 12
        && std::all_of(code.begin(), code.end(), [](QChar c) { return AsciiText::isLower(c) || AsciiText::isDigit(c); });
}

std::optional<QUrl> guest(const QString& base, const QString& code)
{
    return joinCode(base, code, QStringLiteral("/e/"), QStringLiteral("?openExternalBrowser=1"));
}

std::optional<QUrl> slideshow(const QString& base, const QString& code)
{
    return joinCode(base, code, QStringLiteral("/s/"));
}

std::optional<QUrl> cover(const QString& base, const QString& code, const QString& version)
{
    return joinCode(base, code, QStringLiteral("/cover/"), QStringLiteral("?v=") + encodeAlphanumerics(version));
}

std::optional<QUrl> manage(const QString& base, const QString& code, const std::optional<QString>& part)
{
    return joinCode(base, code, QStringLiteral("/m/"), part ? QLatin1Char('#') + *part : QString());
}

std::optional<QUrl> terms(const QString& base)
{
    return join(base, QStringLiteral("/terms"));
}

std::optional<QUrl> guide(const QString& base, const QString& anchor)
{
    if (anchor.size() > 40 || !AsciiText::onlyLettersDigitsAnd(anchor, u"-"))
        return std::nullopt;
    return join(base, anchor.isEmpty() ? QStringLiteral("/guide") : QStringLiteral("/guide#") + anchor);
}

std::optional<QUrl> page(const QString& base, const QString& path)
{
    // The origin ends in a host or port, so without the leading "/" the path would run on into
    // that part and change where the link points.
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return join(base, path);
}

std::optional<QUrl> api(const QString& base, const QString& path)
{
    return join(base, QStringLiteral("/api/admin/") + path);
}

QString adminURL(const QString& base)
{
    QString text = base.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (text.toLower().endsWith(QLatin1String("/admin")))
        return text;
    return text + QStringLiteral("/admin");
}

std::optional<QUrl> adminLink(const QString& base)
{
    const std::optional<QUrl> url = toUrl(adminURL(base));
    if (!url || !isHttp(url->scheme()) || url->host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace Links
