#pragma once

#include <QString>

#include <optional>

// Small text formats shared by the pages (times: core/ThaiTime.h, sizes: core/Fmt.h).
namespace TextFormats {

// "—" without a value, else the grouped decimal number.
QString num(const std::optional<qint64>& n);

} // namespace TextFormats
