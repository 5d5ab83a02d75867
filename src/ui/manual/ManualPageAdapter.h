#pragma once

#include "ui/manual/ManualPageSnapshot.h"

class SettingsStore;
class UIState;

// Builds the manual page's snapshot from the navigation state (topic, search
// text, open question), the live FTP values and the gallery address that
// the link targets are made from.
namespace ManualPageAdapter {

ManualPageSnapshot make(const UIState& ui, const ManualFTPLive& ftp, const SettingsStore& settings);

} // namespace ManualPageAdapter
