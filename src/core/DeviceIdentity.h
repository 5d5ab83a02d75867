#pragma once

#include <QString>

#include <functional>
#include <optional>

class SettingsStore;

// The identifier this computer sends with every request to the studio's web
// back end, decided once at start-up. The preferred form derives from the
// machine's unique id, so it survives a reinstallation and is the same for
// every user account; an older installation's stored random identifier is
// announced as `prev` until the back end has accepted the change-over.
struct DeviceIdentity {
    QString id;                  // "mac2-" + 16 hex digits, a stored older id, or "mac-" + 10 random characters
    QString name;                // the computer name (at most 40 characters), or "Linux"
    std::optional<QString> prev; // the previous identifier during a change-over

    static inline const QString key = QStringLiteral("vorbelDeviceId");
    static inline const QString registeredKey = QStringLiteral("vorbelDeviceV2Registered");

    static DeviceIdentity load(SettingsStore& settings, const std::optional<QString>& hostName,
        const std::function<std::optional<QString>()>& platformUUID = DeviceIdentity::platformUUID);

    // 4 to 40 characters, each an ASCII letter or digit, "-", "." or "_".
    static bool valid(const QString& id);
    // "mac2-" + the first 16 hex digits of SHA-256("vorbel-hwseed-r4|" + uuid).
    static QString v2(const QString& uuid);
    // The machine's unique id; none when the system has none.
    static std::optional<QString> platformUUID();
    // `id` as the user reads it: without the "mac2-" or "mac-" of the sent
    // form (the studio keeps that form; the digits identify the computer).
    static QString shownId(const QString& id);

    bool operator==(const DeviceIdentity&) const = default;
};
