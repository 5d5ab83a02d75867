#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class SyncEngine;

// The watched-folder edits of the sending page. Asking the user is injected:
// `clash(new, existing)` tells that two folders nest, `replace(inner,
// folder)` asks whether `folder` may take the place of the `inner` ones.
namespace FolderActions {

using Clash = std::function<void(const QString& folder, const QString& existing)>;
using Replace = std::function<bool(const QStringList& inner, const QString& folder)>;

// Appends `path` unless it nests with a watched folder (then `clash`).
void add(SyncEngine& engine, const QString& path, const Clash& clash);
// Drops every entry equal to `path`, checks health and recounts the photos
// still to send (they may have lived in the removed folder).
void remove(SyncEngine& engine, const QString& path);
// Watches `pluginOut`, the output folder the plug-in reports (the
// controller's health), replacing watched folders inside it when the user
// agrees. Nothing happens without an absolute path.
void usePluginFolder(SyncEngine& engine, const QString& pluginOut, const Replace& replace, const Clash& clash);

// The alerts' texts; `home` is written as "~".
QString clashMessage();
QString clashDetail(const QString& folder, const QString& existing, const QString& home);
QString forgetMessage();
QString forgetDetail(const QString& path, const QString& home);
QString replaceMessage();
QString replaceDetail(const QStringList& inner, const QString& folder, const QString& home);
// The note under the folder list and the title of the folder dialog, for a
// build that carries the Lightroom plug-in or one without it.
QString listNote(bool pluginCarried);
QString pickTitle(bool pluginCarried);

} // namespace FolderActions
