#pragma once

#include "status/OverviewInputs.h"
#include "status/OverviewSnapshot.h"

#include <QString>
#include <QStringList>

// The overview of a build without the Lightroom plug-in, for the page
// gallery: a sample moment of this build (the same event, studio and photos
// as the overview's demo) made into a snapshot by the overview's own adapter,
// so the pictures show what the application would show.
namespace NoPluginOverview {

// "inbox": three photos wait in the inbox on the inbox route, several
// cameras send; "inboxLeft": the same three photos left in the inbox after
// the switch to the direct route; "noplugin": the FTP server off, and a
// folder named after a deleted job still receives photos; "keyringLocked",
// "keyringUnreachable", "keyringSilent": the receiver waits for the first
// camera while a stand-in password serves, the keyring locked, out of reach
// or not answering; "keyringUnset": the same, the password kept in the
// application's file for want of a keyring.
QStringList states();
OverviewInputs inputs(const QString& state);
OverviewSnapshot make(const QString& state);

} // namespace NoPluginOverview
