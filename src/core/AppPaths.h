#pragma once

#include <QString>

#include <optional>

// Where the application's folders and files lie. Every service that touches the
// photo folders, Lightroom's plug-in folder or the application's own folders
// takes an AppPaths instead of building paths itself, so a test can point the
// whole application at a temporary home folder. Only computes paths; creates
// and checks nothing.
//
// The photo folders stay under ~/Pictures. The support, cache, log and config
// folders follow the XDG base folders ("VORBEL VI VADI" under each).
struct AppPaths {
    QString home;                        // without a trailing "/"
    std::optional<QString> bundledPlugin; // the plug-in folder shipped with the application
    QString configHome;                  // XDG base folders
    QString dataHome;
    QString cacheHome;
    QString stateHome;

    // A layout over any home folder; the XDG folders follow the environment
    // when it names absolute ones, else the usual places under `home`.
    explicit AppPaths(QString home, std::optional<QString> bundledPlugin = std::nullopt);

    // A layout whose XDG folders all lie under `home` whatever the environment says (tests).
    static AppPaths underHome(const QString& home, std::optional<QString> bundledPlugin = std::nullopt);

    // The running process's layout.
    static AppPaths live();

    QString pictures() const { return home + QStringLiteral("/Pictures"); }
    QString vorbelOut() const { return pictures() + QStringLiteral("/Vorbel_OUT"); }
    QString ftpIn() const { return pictures() + QStringLiteral("/FTP_IN"); }
    QString tetherIn() const { return pictures() + QStringLiteral("/Tether_IN"); }
    // Lightroom's plug-in modules folder, by the XDG data folder (Lightroom
    // itself does not run on Linux; the layout keeps its place).
    QString lrModules() const { return dataHome + QStringLiteral("/Adobe/Lightroom/Modules"); }
    QString installedPlugin() const { return lrModules() + QStringLiteral("/Vorbel Auto Export.lrplugin"); }
    QString pluginLog() const { return lrModules() + QStringLiteral("/vorbel-debug.log"); }
    QString appSupport() const { return dataHome + QStringLiteral("/VORBEL VI VADI"); }
    QString webState() const { return appSupport() + QStringLiteral("/web"); }
    QString caches() const { return cacheHome + QStringLiteral("/VORBEL VI VADI"); }
    QString logs() const { return stateHome + QStringLiteral("/VORBEL VI VADI"); }
    QString config() const { return configHome + QStringLiteral("/VORBEL VI VADI"); }
    QString settingsFile() const { return config() + QStringLiteral("/settings.json"); }

    bool operator==(const AppPaths&) const = default;
};
