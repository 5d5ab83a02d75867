#pragma once

// What the web view tests share: a persistent profile in the test's home,
// the fake studio serving its pages, and a way to wait for a page.
#include "FakeStudio.h"
#include "TestSupport.h"
#include "ui/kit/WebProfile.h"

#include <QDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>
#include <optional>

namespace webrig {

struct Rig {
    FakeStudio studio;
    std::unique_ptr<QWebEngineProfile> profile =
        WebProfile::persistent(QDir::homePath() + QStringLiteral("/webview-") + QString::number(studio.port()));

    QString origin() const { return studio.base().toString(); }
    QUrl page(const QString& path) const { return QUrl(origin() + path); }
};

// Runs `js` in the page and waits for its value.
inline QVariant run(QWebEnginePage& page, const QString& js)
{
    std::optional<QVariant> result;
    page.runJavaScript(js, [&result](const QVariant& v) { result = v; });
    if (!testsupport::waitUntil([&] { return result.has_value(); }, std::chrono::seconds(20)))
        return {};
    return *result;
}

// Loads `url` and waits until it has finished loading.
inline bool load(QWebEnginePage& page, const QUrl& url)
{
    std::optional<bool> ok;
    auto connection = QObject::connect(&page, &QWebEnginePage::loadFinished, [&ok](bool b) { ok = b; });
    page.load(url);
    const bool done = testsupport::waitUntil([&] { return ok.has_value(); }, std::chrono::seconds(20));
    QObject::disconnect(connection);
    return done && *ok;
}

} // namespace webrig
