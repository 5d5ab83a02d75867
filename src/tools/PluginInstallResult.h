#pragma once

#include <QString>

// What one run of the plug-in installer did. `version` is the installed
// version (installed, upToDate), `from`/`to` the versions of an update, and
// `message` the Thai sentence of a failure (what went wrong, what to do).
struct PluginInstallResult {
    enum class Kind { installed, updated, upToDate, failed, notBundled };

    Kind kind = Kind::notBundled;
    QString version;
    QString from;
    QString to;
    QString message;

    static PluginInstallResult installed(const QString& version) { return {Kind::installed, version, {}, {}, {}}; }
    static PluginInstallResult updated(const QString& from, const QString& to) { return {Kind::updated, {}, from, to, {}}; }
    static PluginInstallResult upToDate(const QString& version) { return {Kind::upToDate, version, {}, {}, {}}; }
    static PluginInstallResult failed(const QString& message) { return {Kind::failed, {}, {}, {}, message}; }
    static PluginInstallResult notBundled() { return {}; }

    bool operator==(const PluginInstallResult&) const = default;
};
