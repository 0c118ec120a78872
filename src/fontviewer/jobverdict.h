#pragma once

// A print job's state as the queue reports it, numbered as IPP numbers it.
enum class QueueJobState {
    Unknown = 0,
    Pending = 3,
    Held = 4,
    Processing = 5,
    Stopped = 6,
    Canceled = 7,
    Aborted = 8,
    Completed = 9,
};

// A print queue's state, numbered as IPP numbers it.
enum class QueueState {
    Unknown = 0,
    Idle = 3,
    Processing = 4,
    Stopped = 5,
};

// What to make of a job the queue has accepted: wait on, let go quietly, or
// report that the queue aborted it or that it is stopped.
enum class JobVerdict {
    KeepWatching,
    Done,
    Aborted,
    Stopped,
};

// A job still waiting on a stopped queue goes nowhere until someone starts the
// queue, so it counts as stopped; a job the queue no longer knows is let go.
JobVerdict jobVerdict(QueueJobState job, QueueState queue);
