#pragma once

#include "web/ApiError.h"

// The result of sending one photo or one thumbnail.
struct UploadOutcome {
    enum class Kind {
        uploaded, // sent; `bytes` were stored
        skipped,  // left out for the reason `code`
        failed    // sending failed with `error`
    };
    Kind kind = Kind::failed;
    qint64 bytes = 0;
    ApiCode code = ApiCode::unexpected;
    ApiError error;

    static UploadOutcome uploaded(qint64 bytes) { return {Kind::uploaded, bytes, ApiCode::unexpected, {}}; }
    static UploadOutcome skipped(ApiCode code) { return {Kind::skipped, 0, code, {}}; }
    static UploadOutcome failed(ApiError error) { return {Kind::failed, 0, ApiCode::unexpected, std::move(error)}; }

    // Compares the kind, then its payload only.
    bool operator==(const UploadOutcome& o) const
    {
        if (kind != o.kind)
            return false;
        switch (kind) {
        case Kind::uploaded: return bytes == o.bytes;
        case Kind::skipped: return code == o.code;
        case Kind::failed: return error == o.error;
        }
        return false;
    }
};
