#include "web/HttpPhases.h"

#include <QList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// An exchange sampled every second from 0 to `end`, as the network thread
// sees it: the bytes of the body its peer has taken, and whether it has the
// whole request.
TEST(HttpPhases, OnlyALackOfProgressEndsTheRequestAndTheReplyHasTheTimeOut)
{
    constexpr double kTimeout = 60;
    constexpr qint64 kPhoto = 3'500'000;
    struct Case {
        const char* name;
        std::optional<double> start; // none: the connection is never made
        std::function<qint64(double)> taken;
        std::function<bool(double)> whole;
        double end;
        std::optional<double> overdueAt; // the first sample past a bound
    };
    const auto never = [](double) { return false; };
    const auto steady = [](double rate, qint64 size) {
        return [rate, size](double t) { return std::min<qint64>(size, qint64(rate * t)); };
    };
    const QList<Case> cases{
        {"a photo at 16 KiB/s, then a prompt reply", 0, steady(16 * 1024, kPhoto),
         [](double t) { return t >= 214; }, 214 + 59, std::nullopt},
        {"a body at 1.1 KiB/s", 0, steady(1.1 * 1024, kPhoto), never, 1800, std::nullopt},
        {"a body at 900 B/s", 0, steady(900, kPhoto), never, 1800, kTimeout},
        {"a burst, then nothing", 0, [](double t) { return t >= 1 ? 100'000 : 0; }, never, 600, 1 + kTimeout},
        {"a long stall in a steady body", 0, [](double t) { return qint64(t < 100 ? 20'000 * t : t < 130 ? 2'000'000 : 2'000'000 + 20'000 * (t - 130)); },
         never, 150, std::nullopt},
        {"the request taken, the reply dripping", 0, steady(50'000, 500'000), [](double t) { return t >= 10; }, 600, 10 + kTimeout + 1},
        {"no body: the reply's clock runs at once", 5, [](double) { return 0; }, [](double) { return true; }, 600, 5 + kTimeout + 1},
        {"still connecting", std::nullopt, [](double) { return 0; }, never, 600, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpPhases phases(kTimeout);
        std::optional<double> overdueAt;
        for (double t = 0; t <= c.end && !overdueAt; t += 1) {
            if (c.start && t == *c.start)
                phases.start(t);
            if (phases.overdue(t, c.taken(t), c.whole(t)))
                overdueAt = t;
        }
        EXPECT_EQ(overdueAt, c.overdueAt);
    }
}

} // namespace
