#pragma once

#include "ui/manual/ManualPageSnapshot.h"

class SettingsStore;
class UIState;

// Builds the manual page's snapshot from the navigation state (topic, search
// text, open question), the live FTP values, the gallery address that the
// link targets are made from, and whether this build carries the Lightroom
// plug-in (the texts of a build without one say what it does instead).
namespace ManualPageAdapter {

ManualPageSnapshot make(const UIState& ui, const ManualFTPLive& ftp, const SettingsStore& settings, bool pluginCarried);

} // namespace ManualPageAdapter
