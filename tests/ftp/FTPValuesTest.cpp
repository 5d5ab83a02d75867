/*
 * Checks small FTP value types on their own, with no server or event loop: text becomes an enum
 * value only on an exact match, and two values are equal only when the fields tried here agree.
 */
#include "ftp/FTPEvent.h"
#include "ftp/FTPPortState.h"
#include "ftp/FTPRoute.h"
#include "ftp/FTPStats.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(FTPValues, RawValuesConvertOnlyWhenExact)
{
    EXPECT_EQ(parseFTPRoute("direct"), FTPRoute::direct);
    EXPECT_EQ(parseFTPRoute("lightroom"), FTPRoute::lightroom);
    for (const char* bad : {"", "Direct", "DIRECT", "direct ", "other"})
        EXPECT_EQ(parseFTPRoute(bad), std::nullopt) << bad;
    EXPECT_EQ(rawValue(FTPRoute::direct), "direct");

    EXPECT_EQ(parseFTPEventKind("loginFailed"), FTPEventKind::loginFailed);
    EXPECT_EQ(parseFTPEventKind("loginfailed"), std::nullopt);
    // The log uses this word as a kind, but it names no event, so parsing refuses it.
    EXPECT_EQ(parseFTPEventKind("server"), std::nullopt);
    // Round trip: the text a kind is written as has to parse back to that same kind.
    for (auto kind : {FTPEventKind::connect, FTPEventKind::login, FTPEventKind::loginFailed, FTPEventKind::upload,
                      FTPEventKind::suspect, FTPEventKind::failed, FTPEventKind::disconnect, FTPEventKind::drop,
                      FTPEventKind::phoneCheck, FTPEventKind::error})
        EXPECT_EQ(parseFTPEventKind(rawValue(kind)), kind);

    EXPECT_EQ(parseFTPPortState("reopening"), FTPPortState::reopening);
    EXPECT_EQ(parseFTPPortState("Ok"), std::nullopt);
}

TEST(FTPValues, EqualityOfStatsAndEvents)
{
    FTPStats a, b;
    EXPECT_EQ(a, b);
    b.avgSeconds = 0; // absent differs from 0
    EXPECT_NE(a, b);

    // One shared time leaves the id as the only difference.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    FTPEvent e1{QUuid::createUuid(), t, "192.168.1.31", FTPEventKind::upload, "x"};
    FTPEvent e2{QUuid::createUuid(), t, "192.168.1.31", FTPEventKind::upload, "x"};
    EXPECT_NE(e1, e2);
    e2.id = e1.id;
    EXPECT_EQ(e1, e2);
}
