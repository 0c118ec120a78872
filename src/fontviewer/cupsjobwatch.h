#pragma once

#include "fontviewer/jobverdict.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QThread>

class QPrinter;
class QWidget;

// Follows a job that a print queue has accepted until the queue is done with
// it, and shows the error box when the queue aborts or stops it: Qt counts a
// job as printed as soon as the queue has it. Asks the queue twice a second,
// for at most two minutes, from a thread of its own, and removes itself when
// it ends.
class CupsJobWatch : public QObject
{
    Q_OBJECT

public:
    // Watches the job just handed to `printer`'s queue and reports over `owner`;
    // does nothing for file output or where the program is built without CUPS.
    static void watchLastJob(const QPrinter &printer, QWidget *owner);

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
