#pragma once

#include "core/DeviceIdentity.h"
#include "core/VersionInfo.h"

#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

#include <functional>
#include <optional>

// How the studio web API client talks to the back end.
struct WebAPIConfig {
    // The studio web address (scheme, host, optional path); the API hangs
    // below it. It must be https; plain http only to this machine (loopback).
    QUrl base;
    // The certificates the client trusts instead of the system's; empty
    // trusts the system's. Certificate errors are never ignored.
    QList<QSslCertificate> trustedRoots;
    VersionInfo version = VersionInfo::current(); // its build text goes into "x-vorbel-app"
    DeviceIdentity device;                        // its id goes into "x-vorbel-device"
    // Asked while each request is built, from whatever thread builds it.
    std::function<std::optional<QString>()> pluginVersion = [] { return std::optional<QString>(); };
    std::function<std::optional<QString>()> devicePrev = [] { return std::optional<QString>(); };
    double timeout = 30; // seconds that bound each phase of an ordinary call (HttpRequest::timeout)
    double photoTimeout = 60; // the least bound of each phase of a photo's upload (WebAPI::uploadTimeout)
    // A plain-http page that answers 200 with "Success" when nothing is in
    // the way; absent disables the captive-portal probe.
    std::optional<QUrl> captiveProbe = defaultCaptiveProbe();
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };

    static QUrl defaultCaptiveProbe() { return QUrl(QStringLiteral("http://captive.apple.com/hotspot-detect.html")); }
};
