#pragma once

#include <QString>
#include <QStringList>

// The XDG desktop portal: the desktop's own dialogs offered to any program
// over the session bus. Only what is installed is looked at (no bus call),
// so it can be asked before the application object exists.
namespace XdgPortal {

// Whether the portal service and a file chooser back end meant for one of
// `desktops` (XDG_CURRENT_DESKTOP, colon-separated, any case) are installed
// under one of `dataDirs` (XDG_DATA_DIRS).
bool fileChooserInstalled(const QStringList& dataDirs, const QString& desktops);

// The same for this session's environment.
bool fileChooserInstalled();

} // namespace XdgPortal
