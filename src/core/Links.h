#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Addresses of the studio's gallery site, built from the configured web
// address. Every builder first reduces that address to its origin, so an
// address with a path, a trailing "/" or surrounding blanks still gives clean
// links; every builder that takes an event code refuses codes that are not of
// the event-code form. A refused input gives no URL.
namespace Links {

// scheme "://" host [":" port] of an http or https address; none otherwise.
std::optional<QString> origin(const QString& base);

// 6 to 12 characters, each "a"-"z" or "0"-"9".
bool okCode(const QString& code);

// The guests' gallery of an event, also its QR code's target.
std::optional<QUrl> guest(const QString& base, const QString& code);
std::optional<QUrl> slideshow(const QString& base, const QString& code);
// The event's cover image; `version` defeats caches when the cover changes.
std::optional<QUrl> cover(const QString& base, const QString& code, const QString& version);
// The studio's page of one event, optionally at a part ("cover", "settings").
std::optional<QUrl> manage(const QString& base, const QString& code, const std::optional<QString>& part);
std::optional<QUrl> terms(const QString& base);
// The guide, at an anchor of at most 40 characters "a-z A-Z 0-9 -" (none otherwise).
std::optional<QUrl> guide(const QString& base, const QString& anchor);
// origin + path; the path must begin with "/".
std::optional<QUrl> page(const QString& base, const QString& path);
// The administrator API: origin + "/api/admin/" + path.
std::optional<QUrl> api(const QString& base, const QString& path);

// The administrator page: the configured address (path kept, trailing "/"
// removed) ending in "/admin". Never absent.
QString adminURL(const QString& base);
// adminURL(base) as a URL, only when it is http or https with a host.
std::optional<QUrl> adminLink(const QString& base);

} // namespace Links
