#pragma once

#include <QString>

#include <array>
#include <optional>

// The closed list of error codes of the studio web API: the snake-case codes
// the back end sends in the "error" member of its replies, plus four that only
// the client produces (captive, offline, timeout, unexpected). The order is
// fixed; it is the declaration order of allCases.
enum class ApiCode {
    unauthorized,
    too_many,
    forbidden,
    studio_paused,
    studio_closing,
    studio_blocked,
    studio_suspended,
    not_found,
    method_not_allowed,
    conflict,
    in_trash,
    in_use,
    deleted_file,
    no_full,
    closed,
    sweep_started,
    bad_request,
    bad_folder,
    bad_name,
    not_jpeg,
    bad_md5,
    bad_version,
    retention_limit,
    length_required,
    too_large,
    quota_jobs,
    quota_bytes,
    server_error,
    device_limit,
    device_revoked,
    device_required,
    terms_required,
    captive,
    offline,
    timeout,
    unexpected
};

namespace ApiCodes {

inline constexpr int count = 36;

// Every code in declaration order.
const std::array<ApiCode, count>& allCases();

// The code's wire text, equal to its name.
QString rawValue(ApiCode code);

// Exact, case-sensitive match of a wire text; nothing for any other text.
std::optional<ApiCode> fromRaw(const QString& text);

// The Thai explanation shown to the photographer; the placeholders "<f>",
// "<limitMB>" and "<max>" are left in (ApiError::thai() fills them).
// `pluginCarried`: the build carries the Lightroom plug-in; without it no
// text sends the photographer to the plug-in or to Lightroom.
QString thai(ApiCode code, bool pluginCarried = true);

// True for the codes a later attempt may clear by itself.
bool transient(ApiCode code);

} // namespace ApiCodes
