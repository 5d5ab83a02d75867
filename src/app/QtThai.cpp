/*
 * Loads Thai texts for Qt's own widgets and, separately, steers the choice of platform theme
 * through the environment.
 */
#include "app/QtThai.h"

#include "platform/XdgPortal.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtThai {

bool install(QCoreApplication& app, const QString& qtTranslations)
{
    auto* translator = new QTranslator(&app);
    const bool loaded = translator->load(QStringLiteral("qtbase_th"), qtTranslations)
        || translator->load(QStringLiteral(":/i18n/qtdialogs_th.qm"));
    if (!loaded) {
        // Its parent would otherwise keep the unused translator until the application ends.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void preferPortalDialogs()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return;
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath)
        + QStringLiteral("/platformthemes/libqxdgdesktopportal.so");
    // Qt reads this variable while the application object is being constructed; set later, it has
    // no effect.
    if (QFile::exists(plugin) && XdgPortal::fileChooserInstalled())
        qputenv("QT_QPA_PLATFORMTHEME", "xdgdesktopportal");
}

} // namespace QtThai
