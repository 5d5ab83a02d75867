/*
 * Turns event kinds into their text and back by searching one table, so the two directions agree.
 */
#include "ftp/FTPEvent.h"

#include <array>

namespace {

// These texts also become the kind field of the log lines, where FTPDayFigures looks for "login",
// "upload" and "drop": changing one of those here stops it counting such lines.
constexpr std::array<std::pair<FTPEventKind, const char*>, 10> kNames{{
    {FTPEventKind::connect, "connect"},
    {FTPEventKind::login, "login"},
    {FTPEventKind::loginFailed, "loginFailed"},
    {FTPEventKind::upload, "upload"},
    {FTPEventKind::suspect, "suspect"},
    {FTPEventKind::failed, "failed"},
    {FTPEventKind::disconnect, "disconnect"},
    {FTPEventKind::drop, "drop"},
    {FTPEventKind::phoneCheck, "phoneCheck"},
    {FTPEventKind::error, "error"},
}};

} // namespace

QString rawValue(FTPEventKind kind)
{
    for (const auto& [k, name] : kNames)
        if (k == kind)
            return QString::fromLatin1(name);
    return {};
}

std::optional<FTPEventKind> parseFTPEventKind(const QString& raw)
{
    for (const auto& [k, name] : kNames)
        if (raw == QLatin1String(name))
            return k;
    return std::nullopt;
}
