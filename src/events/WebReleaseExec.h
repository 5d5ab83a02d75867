#pragma once

#include "events/NameReleaser.h"

#include <chrono>
#include <stop_token>

class WebAPI;

// The name releaser's runner in this application: it answers the listing and
// purge commands itself (nothing there) and turns the delete of a name's
// "_deleted/" entry into the web's release call, the name sent as data.
// Every successful reply counts as released (status 0), whatever its
// "released" flag says; an error, a refusal, a stop request or no answer
// within `limit` give 1. It blocks its caller while it waits, so it must never run on the
// thread of the web client.
namespace WebReleaseExec {

NameReleaser::Exec make(WebAPI& api, std::stop_token stop, std::chrono::milliseconds limit = std::chrono::seconds(90));

} // namespace WebReleaseExec
