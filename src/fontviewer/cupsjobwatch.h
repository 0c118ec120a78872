#pragma once

#include "fontviewer/jobverdict.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QThread>

class QPrinter;
class QWidget;

// What a print queue made of the job just handed to it: an error box's text where the hand-over
// failed, else the queue and the number of the job to watch (0 for none).
struct QueueHandOver
{
    QString error;
    QString queue;
    int job = 0;
};

// Asks, on the thread that has just handed the job to `printer`'s queue, how that went; empty for
// file output or where the program is built without CUPS. May wait on the server: never on the
// interface thread.
QueueHandOver queueHandOver(const QPrinter &printer);

// Bounds each answer the hand-over waits for on the calling thread, so that a server that stops
// answering fails the job rather than holding its thread for minutes.
void limitHandOverWaits();

// Follows a job that a print queue has accepted until the queue is done with
// it, and shows the error box when the queue aborts or stops it: Qt counts a
// job as printed as soon as the queue has it. Asks the queue twice a second,
// for at most two minutes, from a thread of its own, and removes itself when
// it ends.
class CupsJobWatch : public QObject
{
    Q_OBJECT

public:
    // Watches the job a queue took and reports over `owner`; does nothing when there is none.
    static void watch(const QueueHandOver &handOver, QWidget *owner);

    ~CupsJobWatch() override;

private:
    CupsJobWatch(const QString &queue, int job, QWidget *owner);
    void judge(QueueJobState job, QueueState queue);
    void finish(JobVerdict verdict);

    QString m_queue;
    QPointer<QWidget> m_owner;
    QDeadlineTimer m_deadline;
    QThread m_asking;
    bool m_finished = false;
};
