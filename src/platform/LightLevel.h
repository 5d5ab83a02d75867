#pragma once

// The level of a traffic light: the one-line status summary, the status
// icon's dot, a notice banner.
enum class LightLevel { ok, warn, bad };
