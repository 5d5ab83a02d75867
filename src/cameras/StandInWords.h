#pragma once

#include "ftp/StandInReason.h"

#include <QString>

// What the screens say while a stand-in password serves: the keyring, which
// keeps the cameras' password, is locked, cannot be reached (no secret
// service runs or can be started), or does not answer. Cameras set up with
// the kept password are refused until the keyring gives it again, and then
// it comes back by itself. The overview's line, the status menu, the FTP
// page and its activity list all word these states from here.
struct StandInWords {
    QString refusal; // a refused login's line, and the FTP page's strip title
    QString title;   // the status line: cameras cannot log in until the keyring is back
    QString fix;     // what brings the cameras' password back
    QString hint;    // beside the stand-in password

    static const StandInWords& of(StandInReason reason);
};
