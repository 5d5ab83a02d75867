#pragma once

#include <QString>

// What the screens say while a stand-in password serves: the keyring, which
// keeps the cameras' password, is locked, or cannot be reached (no secret
// service runs or can be started). Cameras set up with the kept password are
// refused until the keyring is back, and then it comes back by itself. The
// overview's line, the status menu, the FTP page and its activity list all
// word the two states from here.
struct StandInWords {
    QString refusal; // a refused login's line, and the FTP page's strip title
    QString title;   // the status line: cameras cannot log in until the keyring is back
    QString fix;     // what brings the cameras' password back
    QString hint;    // beside the stand-in password

    static const StandInWords& of(bool unreachable);
};
