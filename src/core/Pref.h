#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class SettingsStore;
struct AppPaths;

// Readers and writers of the auto-send settings. A missing or unusable value
// reads as the caller's default, never as an error.
namespace Pref {

// The stored integer, or `def` when the key is absent or holds no number.
int integer(const SettingsStore& store, const QString& key, int def);

// The stored switch, or true when the key is absent.
bool boolean(const SettingsStore& store, const QString& key);

// A list of folders stored as JSON text (or as an array); empty when unusable.
QStringList list(const SettingsStore& store, const QString& key);
void setList(SettingsStore& store, const QStringList& list, const QString& key);

struct Folders {
    QStringList folders;
    std::optional<QString> note; // why the default was used, for the log
};

// The watched folders to start with: the stored non-blank entries, else the
// default output folder (with a note when a stored value was unusable).
Folders folders(const SettingsStore& store, const AppPaths& paths);

// The gallery's base address used when none is configured.
QString defaultWebURL();

} // namespace Pref
