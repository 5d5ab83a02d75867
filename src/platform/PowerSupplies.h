#pragma once

#include <QList>
#include <QString>

#include <optional>

// One power supply as the kernel's power-supply class describes it.
struct PowerSupply {
    QString name;
    QString type;                // "Mains", "Battery", "USB", "UPS", ...
    QString scope;               // "System", "Device" (a peripheral's battery) or empty
    std::optional<bool> online;  // adapters: whether it supplies power now
    QString status;              // batteries: "Charging", "Discharging", "Full", "Not charging", ...

    bool operator==(const PowerSupply&) const = default;
};

namespace PowerSupplies {

// The supplies under `root` (the kernel's /sys/class/power_supply); empty
// when there are none or the folder cannot be read.
QList<PowerSupply> read(const QString& root = QStringLiteral("/sys/class/power_supply"));

} // namespace PowerSupplies
