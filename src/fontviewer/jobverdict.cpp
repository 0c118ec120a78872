/*
 * Judges one reading of job and queue states, keeping nothing between calls.
 */
#include "fontviewer/jobverdict.h"

JobVerdict jobVerdict(QueueJobState job, QueueState queue)
{
    switch (job) {
    case QueueJobState::Pending:
    case QueueJobState::Held:
    case QueueJobState::Processing:
        return queue == QueueState::Stopped ? JobVerdict::Stopped : JobVerdict::KeepWatching;
    case QueueJobState::Stopped:
        return JobVerdict::Stopped;
    case QueueJobState::Aborted:
        return JobVerdict::Aborted;
    case QueueJobState::Canceled:
    case QueueJobState::Completed:
    case QueueJobState::Unknown:
        break;
    }
    // A number outside the enumerators also lands here, as the switch has no default.
    return JobVerdict::Done;
}
