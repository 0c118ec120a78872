#pragma once

#include <chrono>
#include <functional>
#include <memory>

// Ends the program on a termination signal even while the user-interface thread is held in a
// library call. A thread of its own waits for the signal; the user-interface thread, told of it
// as well, runs the close query as ever and says so through answered(). When that does not
// happen within `patience` of the signal, the watch saves the settings as they stand itself and
// ends the process with the save's exit code. After an answer, a process still there
// `teardownPatience` later (its tearing down held) is ended with the answer's code.
//
// Counting starts only once ready() says there are settings to save: a signal during start-up
// waits for the close query, which then runs as soon as there is one.
class TerminationWatch
{
public:
    using AwaitSignal = std::function<bool()>; // blocks until the signal; false: none will come
    using SaveSettings = std::function<int()>; // saves as the close query would; the exit code
    using EndProcess = std::function<void(int exitCode)>;

    TerminationWatch(AwaitSignal awaitSignal, std::chrono::milliseconds patience,
                     std::chrono::milliseconds teardownPatience, SaveSettings save, EndProcess end);
    // The program ends by itself: a signal not answered yet is left to it. The watch's thread may
    // stay blocked waiting for a signal that never comes.
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch &) = delete;
    TerminationWatch &operator=(const TerminationWatch &) = delete;

    void ready();
    // The close query has run; the program ends with `exitCode`.
    void answered(int exitCode);

private:
    struct State;
    static void watch(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state;
};
