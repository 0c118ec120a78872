/*
 * Checks jobVerdict against a table of job and queue states, one verdict for each pair. The rows
 * show an order of precedence: a job that has ended is judged by its own state, and the queue's
 * state matters only while the job is still open.
 */
#include "fontviewer/jobverdict.h"

#include <QTest>

// What the watch makes of each state a queue reports for a job it has taken.
class TestJobVerdict : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data();
    void verdict();
};

void TestJobVerdict::verdict_data()
{
    QTest::addColumn<QueueJobState>("job");
    QTest::addColumn<QueueState>("queue");
    QTest::addColumn<JobVerdict>("expected");

    using J = QueueJobState;
    using Q = QueueState;
    using V = JobVerdict;
    QTest::newRow("waiting on an idle queue") << J::Pending << Q::Idle << V::KeepWatching;
    QTest::newRow("printing") << J::Processing << Q::Processing << V::KeepWatching;
    QTest::newRow("held on a running queue") << J::Held << Q::Processing << V::KeepWatching;
    // An unknown queue state does not count as stopped, so the watch goes on.
    QTest::newRow("queue state not told") << J::Processing << Q::Unknown << V::KeepWatching;
    QTest::newRow("printed") << J::Completed << Q::Idle << V::Done;
    // The job's end outranks the queue: a stop after printing is no failure of this job.
    QTest::newRow("printed, queue stopped since") << J::Completed << Q::Stopped << V::Done;
    QTest::newRow("cancelled by someone") << J::Canceled << Q::Idle << V::Done;
    // A job the queue no longer knows ends the watch as done, even on a stopped queue.
    QTest::newRow("job no longer known") << J::Unknown << Q::Stopped << V::Done;
    QTest::newRow("aborted by the queue") << J::Aborted << Q::Idle << V::Aborted;
    QTest::newRow("aborted, queue stopped too") << J::Aborted << Q::Stopped << V::Aborted;
    QTest::newRow("job stopped") << J::Stopped << Q::Idle << V::Stopped;
    // This row and the two after it have job states that mean KeepWatching on a running or idle
    // queue; the stopped queue alone turns them into Stopped.
    QTest::newRow("requeued on a stopped queue") << J::Pending << Q::Stopped << V::Stopped;
    QTest::newRow("held on a stopped queue") << J::Held << Q::Stopped << V::Stopped;
    QTest::newRow("printing when the queue stopped") << J::Processing << Q::Stopped << V::Stopped;
}

void TestJobVerdict::verdict()
{
    QFETCH(QueueJobState, job);
    QFETCH(QueueState, queue);
    QFETCH(JobVerdict, expected);
    QCOMPARE(jobVerdict(job, queue), expected);
}

QTEST_APPLESS_MAIN(TestJobVerdict)
#include "tst_jobverdict.moc"
