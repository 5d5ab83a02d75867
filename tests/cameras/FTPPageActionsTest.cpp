/*
 * Checks that the do-nothing set of page actions can be called throughout, and that the page's own
 * state keeps track of open folds and of a job name being edited until commitJob() hands it to the
 * setJob action.
 */
#include "cameras/FTPPageActions.h"
#include "cameras/FTPPageState.h"

#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(FTPPageActions, NoneDoesNothing)
{
    const FTPPageActions& a = FTPPageActions::none();
    a.setEnabled(true);
    a.selfTest();
    a.togglePassword();
    a.regenerate();
    a.setRoute(FTPRoute::direct);
    a.setJob("x");
    a.pickInbox();
    a.revealInbox();
    a.openLog();
    a.manual("ftp", std::nullopt);
    a.startSending();
    a.clearError();
    a.renameCamera(FTPCameraRow{}, "x");
    a.openTrash();
    a.revealFolder("/x/y");
    a.openFolder("/x/y");
    SUCCEED();
}

TEST(FTPPageState, FoldsAndJobDraft)
{
    FTPPageState ui;
    QSignalSpy spy(&ui, &FTPPageState::changed);
    ui.toggle("phone");
    EXPECT_TRUE(ui.open().contains("phone"));
    ui.toggle("phone");
    EXPECT_TRUE(ui.open().isEmpty());

    QStringList jobs;
    FTPPageActions actions;
    actions.setJob = [&](const QString& job) { jobs << job; };
    ui.commitJob(actions); // nothing being edited
    EXPECT_TRUE(jobs.isEmpty());
    ui.setJobDraft(QStringLiteral("  Wedding  "));
    ui.commitJob(actions);
    EXPECT_EQ(jobs, QStringList{"  Wedding  "}); // the bound action trims
    EXPECT_FALSE(ui.jobDraft());
    // Two toggles, one draft set and one commit make four signals. The first commit had no draft,
    // so it neither called the action nor signalled.
    EXPECT_EQ(spy.count(), 4);
}
