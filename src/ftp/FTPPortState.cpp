/*
 * Converts the port state to its text form and back through one shared table.
 */
#include "ftp/FTPPortState.h"

#include <array>

namespace {

// A new state needs a row here and a larger count; without a row, rawValue() returns a null
// string.
constexpr std::array<std::pair<FTPPortState, const char*>, 5> kNames{{
    {FTPPortState::off, "off"},
    {FTPPortState::starting, "starting"},
    {FTPPortState::reopening, "reopening"},
    {FTPPortState::busy, "busy"},
    {FTPPortState::ok, "ok"},
}};

} // namespace

QString rawValue(FTPPortState state)
{
    for (const auto& [s, name] : kNames)
        if (s == state)
            return QString::fromLatin1(name);
    return {};
}

std::optional<FTPPortState> parseFTPPortState(const QString& raw)
{
    // The match is exact, so "OK" gives nullopt.
    for (const auto& [s, name] : kNames)
        if (raw == QLatin1String(name))
            return s;
    return std::nullopt;
}
