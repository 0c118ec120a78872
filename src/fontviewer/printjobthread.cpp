#include "fontviewer/printjobthread.h"

#include "fontviewer/heaprelease.h"
#include "fontviewer/printerror.h"
#include "fontviewer/printserverprobe.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPrinter>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
constexpr int kLookMs = 20;
// How often the server is asked again while it answers.
constexpr int kAskAgainMs = 1000;
// How long the end of the program waits for a job still painting.
constexpr int kEndingWaitMs = 1000;

// Shared by the job's thread and the one waiting on it; the job's thread may outlive the wait.
struct Job
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    PrintJobEnd end;
};

std::atomic<PrintJobState> g_state{PrintJobState::None};

// The job's thread, joined once its job is done or else left to end by itself.
class JobThread
{
public:
    explicit JobThread(std::thread thread) : m_thread(std::move(thread)) {}
    JobThread(const JobThread &) = delete;
    JobThread &operator=(const JobThread &) = delete;
    ~JobThread()
    {
        if (m_thread.joinable())
            m_thread.detach();
    }

    // Waits for the thread itself to end: its faces go with its font cache as it ends.
    void join() { m_thread.join(); }

private:
    std::thread m_thread;
};

void run(QPrinter &printer, const std::function<void(QPrinter &)> &job, Job &shared)
{
    limitHandOverWaits();
    PrintJobEnd end;
    try {
        job(printer);
        end.handOver = queueHandOver(printer);
        end.error = end.handOver.error;
    } catch (const PrintError &error) {
        end.error = QString::fromUtf8(error.what());
    } catch (...) {
        end.error = QString::fromUtf8(kCannotEndPrinting);
    }
    const std::lock_guard lock(shared.mutex);
    shared.end = std::move(end);
    shared.done = true;
    g_state = PrintJobState::None;
    shared.ended.notify_all();
}
} // namespace

PrintJobState printJobState()
{
    return g_state;
}

std::optional<PrintJobEnd> runPrintJob(QPrinter &printer, std::function<void(QPrinter &)> job)
{
    // Only a job that goes to a print server can be held up by one.
    const bool toServer =
        printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
    const QString printerName = printer.printerName();
    auto shared = std::make_shared<Job>();
    g_state = PrintJobState::Waited;
    std::optional<JobThread> thread;
    try {
        thread.emplace(
            std::thread([&printer, job = std::move(job), shared] { run(printer, job, *shared); }));
    } catch (const std::system_error &) {
        g_state = PrintJobState::None;
        return PrintJobEnd{QString::fromUtf8(kCannotStartPrinting), {}, false};
    }

    const auto isDone = [&shared] {
        const std::lock_guard lock(shared->mutex);
        return shared->done;
    };
    QEventLoop wait;
    QTimer look;
    bool waited = false;
    std::optional<PrintServerQuestion> question;
    QElapsedTimer sinceAsked;
    QString notAnswering;
    QObject::connect(&look, &QTimer::timeout, &wait, [&] {
        if (isDone()) {
            waited = true;
            wait.quit();
            return;
        }
        if (!toServer)
            return;
        if (!question || (question->answered() && sinceAsked.hasExpired(kAskAgainMs))) {
            question.emplace();
            sinceAsked.start();
        } else if (question->done() ? !question->answered()
                                    : sinceAsked.hasExpired(kServerPatienceMs)) {
            notAnswering = question->notAnsweringText(printerName);
            waited = true;
            wait.quit();
        }
    });
    look.start(kLookMs);
    wait.exec();

    std::unique_lock lock(shared->mutex);
    if (!waited) {
        // The program is ending: a job still painting is given a moment, one held up by its
        // server is not waited on.
        shared->ended.wait_for(lock, std::chrono::milliseconds(kEndingWaitMs),
                               [&shared] { return shared->done; });
        if (!shared->done)
            g_state = PrintJobState::Left;
        return std::nullopt;
    }
    if (!shared->done) {
        g_state = PrintJobState::Left;
        return PrintJobEnd{notAnswering, {}, true};
    }
    lock.unlock();
    // Done: all that is left for the thread is letting its faces go.
    thread->join();
    releaseFreedHeap();
    return shared->end;
}
