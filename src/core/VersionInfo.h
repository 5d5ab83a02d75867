#pragma once

#include <QString>

#include <optional>

// The application's version for display and for the web back end's version
// checks; comparison of dotted version texts; the Lightroom plug-in's version
// as its folder and its debug log tell it.
struct VersionInfo {
    QString shortVersion; // the marketing version, e.g. 1.4.2
    QString build;        // release builds: four parts, the last the build time HHMM
    QString display;      // what people see, from makeDisplay

    VersionInfo(QString shortVersion, QString build);

    // This build's version (the project version and the build version set at configure time).
    static const VersionInfo& current();
    // An empty text counts as "0.0.0".
    static VersionInfo from(const QString& shortVersion, const QString& build);

    // "1.4.2 (15:30)" for a release build 1.4.2.1530; else short, or "short (build)".
    static QString makeDisplay(const QString& shortVersion, const QString& build);
    // -1 when a is older than b, 0 when equal, 1 when newer; "1.2" equals "1.2.0".
    static int compare(const QString& a, const QString& b);
    // The leading integer of a text, as JavaScript's parseInt reads it; 0 without digits.
    static double parseIntJS(const QString& s);

    // The version of a plug-in folder: its VorbelVersion.lua, else its Info.lua.
    static std::optional<QString> pluginVersion(const QString& pluginDir);
    // The quoted version of a line `return "1.4.2"`.
    static std::optional<QString> luaReturnString(const QString& text);
    // major.minor.revision.build of a manifest's VERSION table.
    static std::optional<QString> infoLuaVersion(const QString& text);
    // The version the plug-in last reported in its debug log (the one Lightroom runs).
    static std::optional<QString> runningPluginVersion(const QString& logPath);

    bool operator==(const VersionInfo&) const = default;
};
