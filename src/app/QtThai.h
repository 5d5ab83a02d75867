#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (its file dialog, the standard buttons) in Thai: Qt's
// translation where the installed Qt carries a Thai one, else the small
// translation of the file dialog's texts compiled into the application.
namespace QtThai {

// Installs the translation on `app`; `qtTranslations` is Qt's translation
// folder. False when neither could be loaded.
bool install(QCoreApplication& app, const QString& qtTranslations);

// Before the application object exists: lets Qt's file dialogs go through
// the desktop's own dialog (the XDG desktop portal) where one is installed
// for this desktop and no theme was chosen by the user.
void preferPortalDialogs();

} // namespace QtThai
