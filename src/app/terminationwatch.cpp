#include "app/terminationwatch.h"

#include <condition_variable>
#include <mutex>
#include <thread>

struct TerminationWatch::State
{
    AwaitSignal awaitSignal;
    std::chrono::milliseconds patience;
    std::chrono::milliseconds teardownPatience;
    SaveSettings save;
    EndProcess end;

    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;
    bool answered = false;
    int exitCode = 0;
    bool over = false; // the watch was dropped: the program ends by itself
};

TerminationWatch::TerminationWatch(AwaitSignal awaitSignal, std::chrono::milliseconds patience,
                                   std::chrono::milliseconds teardownPatience, SaveSettings save,
                                   EndProcess end)
    : m_state(std::make_shared<State>())
{
    m_state->awaitSignal = std::move(awaitSignal);
    m_state->patience = patience;
    m_state->teardownPatience = teardownPatience;
    m_state->save = std::move(save);
    m_state->end = std::move(end);
    // Detached: a wait for a signal cannot be cut short, and the state outlives this object.
    std::thread([state = m_state] { watch(state); }).detach();
}

TerminationWatch::~TerminationWatch()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->over = true;
    m_state->changed.notify_all();
}

void TerminationWatch::ready()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->ready = true;
    m_state->changed.notify_all();
}

void TerminationWatch::answered(int exitCode)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->answered = true;
    m_state->exitCode = exitCode;
    m_state->changed.notify_all();
}

void TerminationWatch::watch(const std::shared_ptr<State> &state)
{
    if (!state->awaitSignal())
        return;
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return state->ready || state->over; });
    const auto answeredOrOver = [&] { return state->answered || state->over; };
    if (!state->changed.wait_for(lock, state->patience, answeredOrOver)) {
        lock.unlock();
        // The user-interface thread is held: whatever it does later, the process ends here.
        state->end(state->save());
        return;
    }
    if (!state->answered)
        return;
    // The close query has saved; should tearing down hang, the process still ends.
    const int exitCode = state->exitCode;
    lock.unlock();
    std::this_thread::sleep_for(state->teardownPatience);
    state->end(exitCode);
}
