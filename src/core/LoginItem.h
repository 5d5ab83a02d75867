#pragma once

#include <QString>

// Starting the application when the user logs in. Only the application
// itself may change it: other programs built from this code (tests, tools)
// and any run with VORBEL_TEST=1 never touch the user's login items.
namespace LoginItem {

// True for the application executable when VORBEL_TEST is not "1".
bool available();
// Whether the application starts at login; false when not available.
bool isOn();
// Turns starting at login on or off. False when not available (nothing is
// touched) or when the system refused; then `error` holds the reason and the
// previous state stays.
bool set(bool on, QString* error = nullptr);

} // namespace LoginItem
