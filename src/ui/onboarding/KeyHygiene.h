#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWebEngineProfile;
class SyncEngine;
class WebHolder;

// Keeps administrator keys out of the embedded studio page: a page script in
// every page and frame removes and refuses them and stops a page the back
// end answered as an administrator's; a one-time removal at start-up before
// the studio's page first loads; and a check after every finished load.
namespace KeyHygiene {

inline const QString slot = QStringLiteral("vorbelAdminKey");
inline const QString blockedFlag = QStringLiteral("vorbelOwnerBlocked");
inline const QString logLine = QStringLiteral("· ลบรหัสแอดมินออกจากแอพใช้งาน (งานแอดมินอยู่ในแอพ VORBEL ADMIN)");
inline const QString bannerText =
    QStringLiteral("รหัสนี้เป็นรหัสแอดมิน — งานแอดมินอยู่ในแอพ VORBEL ADMIN · ที่นี่ใส่รหัสสตูดิโอ (รหัสเชิญ)");

// The page script (document start, all frames).
const QString& userScript();

// The start-up removal for the engine's web address; `then` runs afterwards
// whatever happened (at once without an address).
void dropOwnerKey(WebHolder& web, SyncEngine& engine, std::function<void()> then);
// One removal attempt in a new hidden page (owned by `owner` while it runs):
// true when a key was removed, false when there was none, nothing when no
// answer came.
QFuture<std::optional<bool>> dropOwnerKeyResult(QWebEngineProfile& profile, const QString& origin, QObject& owner);
// The check after a page load: a key found is removed, logged, and the page reloads.
void recheck(WebHolder& web, SyncEngine* engine);

} // namespace KeyHygiene
