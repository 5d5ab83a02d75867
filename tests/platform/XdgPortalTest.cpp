/*
 * Builds two temporary data folders and asks XdgPortal::fileChooserInstalled about them for a list
 * of desktop names. The service file sits in one folder and the chooser back end in the other, so
 * a true answer needs both folders searched together. The table then takes away one condition at a
 * time: the desktop, the back end, the service.
 */
#include "platform/XdgPortal.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, since opening a file does not. The file is flushed and closed
// when f leaves scope, before the check reads it. A failed ASSERT returns from this helper alone,
// so the test would go on.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A data folder as the portal packages leave it: the portal service, and
// back ends with their interfaces and the desktops they serve.
TEST(XdgPortal, AFileChooserForThisDesktopMustBeInstalled)
{
    QTemporaryDir root;
    const QString usr = root.path() + "/usr/share", local = root.path() + "/local/share";
    write(usr + "/dbus-1/services/org.freedesktop.portal.Desktop.service", "[D-BUS Service]\n");
    write(usr + "/xdg-desktop-portal/portals/gnome-keyring.portal",
          "[portal]\nDBusName=org.freedesktop.secrets\nInterfaces=org.freedesktop.impl.portal.Secret\nUseIn=gnome\n");
    write(local + "/xdg-desktop-portal/portals/gtk.portal",
          "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\n"
          "Interfaces=org.freedesktop.impl.portal.FileChooser;org.freedesktop.impl.portal.AppChooser;\n"
          "UseIn=gnome;xfce\n");
    const QStringList both{usr, local};

    struct Case {
        const char* name;
        QStringList dirs;
        QString desktops;
        bool installed;
    };
    const std::vector<Case> cases = {
        {"a chooser for this desktop", both, "GNOME", true},
        {"one of several desktops named", both, "ubuntu:GNOME", true},
        {"any case", both, "XFCE", true},
        {"a desktop no chooser serves", both, "KDE", false},
        {"no desktop named", both, "", false},
        {"only a back end without a chooser", {usr}, "GNOME", false},
        {"no portal service", {local}, "GNOME", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XdgPortal::fileChooserInstalled(c.dirs, c.desktops), c.installed) << c.name;
}

} // namespace
