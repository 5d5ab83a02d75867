/*
 * Runs several DBusSingleInstance objects in one process, each on a connection of its own, as if
 * they were separate launches. The first to claim a name holds it; a later one finds it running
 * and asks the holder to come forward, with the answer arriving through a callback. The remaining
 * cases cover a launch with no bus at all and the object path derived from the name.
 */
#include "platform/DBusSingleInstance.h"

#include "PrivateBus.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QString kName = QStringLiteral("app.vorbel.vivadi");

// Each copy of the application has its own connection to the session bus.
TEST(DBusSingleInstance, FirstCopyHoldsTheNameLaterOnesActivateIt)
{
    testsupport::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    auto first = std::make_unique<DBusSingleInstance>(bus.connect(), kName);
    int activations = 0;
    QObject::connect(first.get(), &SingleInstance::activated, [&] { ++activations; });
    EXPECT_EQ(first->claim(), SingleInstance::Claim::first);
    EXPECT_EQ(first->claim(), SingleInstance::Claim::first); // asking again changes nothing

    DBusSingleInstance second(bus.connect(), kName);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::running);
    std::optional<bool> answered;
    second.activateRunning([&](bool ok) { answered = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return answered.has_value(); }));
    EXPECT_TRUE(*answered);
    // Only the activation request raised the signal; the three claims before it did not.
    EXPECT_EQ(activations, 1);

    // The first copy ends: the next launch is the running copy, and nobody
    // answers a launch that asks for a copy that is gone.
    first.reset();
    DBusSingleInstance third(bus.connect(), kName);
    EXPECT_EQ(third.claim(), SingleInstance::Claim::first);
    // Cleared because the wait below would otherwise pass at once on the earlier answer.
    answered.reset();
    DBusSingleInstance nobody(bus.connect(), QStringLiteral("app.vorbel.other"));
    nobody.activateRunning([&](bool ok) { answered = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return answered.has_value(); }));
    EXPECT_FALSE(*answered);
}

TEST(DBusSingleInstance, WithoutASessionBusEveryLaunchRuns)
{
    DBusSingleInstance lone(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/vorbel-test-bus"),
                                                          QStringLiteral("vorbel-test-no-bus")),
                            kName);
    EXPECT_EQ(lone.claim(), SingleInstance::Claim::unavailable);
    QDBusConnection::disconnectFromBus(QStringLiteral("vorbel-test-no-bus"));
}

TEST(DBusSingleInstance, ObjectPathFollowsTheName)
{
    EXPECT_EQ(DBusSingleInstance::objectPath(kName), QStringLiteral("/app/vorbel/vivadi"));
    // Dots become slashes and the hyphen an underscore, since a D-Bus path element may hold only
    // letters, digits and underscores.
    EXPECT_EQ(DBusSingleInstance::objectPath(QStringLiteral("org.example.my-app")), QStringLiteral("/org/example/my_app"));
}

} // namespace
