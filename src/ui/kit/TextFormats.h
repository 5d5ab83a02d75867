#pragma once

#include <QString>

#include <optional>

// Small text formats shared by the pages (times: core/ThaiTime.h).
namespace TextFormats {

// Below 2^30 bytes "%.0f MB" of 2^20, else "%.2f GB" of 2^30.
QString size(double bytes);
// "—" without a value, else the grouped decimal number.
QString num(const std::optional<qint64>& n);

} // namespace TextFormats
