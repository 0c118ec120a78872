#include "fontviewer/cupsjobwatch.h"

#include "fontviewer/cupsconnection.h"
#include "fontviewer/printerror.h"

#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {
constexpr int kPollMs = 500;
constexpr int kWatchMs = 120000;
// What a live server takes at most for one answer just after a job was handed over.
constexpr int kHandOverAnswerMs = 10000;

// The newest of our jobs on `queue`, finished or not: the one just handed over; -1 where the
// server could not be asked.
int newestJob(const QByteArray &queue)
{
    const CupsConnection http = connectToPrintServer(kHandOverAnswerMs);
    if (!http)
        return -1;
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(http.get(), &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return -1;
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

// Asks the server for the states of one job and its queue over a connection of
// its own, on the watch's thread, so that a slow or far server never stalls the
// windows.
class JobAsker : public QObject
{
public:
    JobAsker(const QString &queue, int job) : m_queue(queue.toUtf8()), m_job(job) {}

    std::pair<QueueJobState, QueueState> ask()
    {
        if (!m_http) {
            m_http = connectToPrintServer();
            if (!m_http)
                return {QueueJobState::Unknown, QueueState::Unknown};
        }
        const int job = askEnum(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri",
                                "/jobs/" + QByteArray::number(m_job), "job-state");
        const int queue = askEnum(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri",
                                  "/printers/" + m_queue, "printer-state");
        return {static_cast<QueueJobState>(job), static_cast<QueueState>(queue)};
    }

private:
    // One enum attribute of a job or a queue, or 0 when the server does not tell it.
    int askEnum(ipp_op_t operation, const char *uriName, const QByteArray &path,
                const char *attribute)
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                        ippPort(), path.constData());
        ipp_t *request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     attribute);
        ipp_t *response = cupsDoRequest(m_http.get(), request, "/");
        int value = 0;
        if (ipp_attribute_t *found = ippFindAttribute(response, attribute, IPP_TAG_ENUM))
            value = ippGetInteger(found, 0);
        ippDelete(response);
        return value;
    }

    const QByteArray m_queue;
    const int m_job;
    CupsConnection m_http;
};
} // namespace

QueueHandOver queueHandOver(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return {};
    // Qt does not look at how the hand-over went; libcups keeps that per thread, where the job
    // was handed over on this one. A server lost meanwhile cannot be asked for the job either.
    const QString printerName = printer.printerName();
    const ipp_status_t status = cupsLastError();
    const bool lost =
        status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
    if (lost)
        return {QString::fromUtf8(kPrinterNotAnswering).arg(printerName), {}, 0};
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return {QString::fromUtf8(kCannotEndPrinting), {}, 0};
    // An instance ("queue/instance") prints on its queue.
    const QString queue = printerName.section(u'/', 0, 0);
    const int job = newestJob(queue.toUtf8());
    if (job < 0)
        return {QString::fromUtf8(kPrinterNotAnswering).arg(printerName), {}, 0};
    return {QString(), queue, job};
}

void limitHandOverWaits()
{
    limitDefaultConnection(kHandOverAnswerMs);
}

void CupsJobWatch::watch(const QueueHandOver &handOver, QWidget *owner)
{
    if (handOver.job > 0)
        new CupsJobWatch(handOver.queue, handOver.job, owner);
}

CupsJobWatch::CupsJobWatch(const QString &queue, int job, QWidget *owner)
    : QObject(owner), m_queue(queue), m_owner(owner), m_deadline(kWatchMs)
{
    auto *asker = new JobAsker(queue, job);
    auto *timer = new QTimer(asker);
    timer->setInterval(kPollMs);
    // Runs on the asking thread; the answer is judged on ours.
    connect(timer, &QTimer::timeout, asker, [this, asker] {
        const auto [jobState, queueState] = asker->ask();
        QMetaObject::invokeMethod(
            this, [this, jobState, queueState] { judge(jobState, queueState); },
            Qt::QueuedConnection);
    });
    asker->moveToThread(&m_asking);
    connect(&m_asking, &QThread::started, timer, qOverload<>(&QTimer::start));
    connect(&m_asking, &QThread::finished, asker, &QObject::deleteLater);
    m_asking.start();
}

CupsJobWatch::~CupsJobWatch()
{
    m_asking.quit();
    m_asking.wait();
}

void CupsJobWatch::judge(QueueJobState job, QueueState queue)
{
    if (m_finished)
        return;
    const JobVerdict verdict = jobVerdict(job, queue);
    if (verdict == JobVerdict::KeepWatching && !m_deadline.hasExpired())
        return;
    finish(verdict);
}

void CupsJobWatch::finish(JobVerdict verdict)
{
    m_finished = true;
    m_asking.quit();
    deleteLater();
    const char *text = verdict == JobVerdict::Aborted   ? kQueueAbortedJob
                       : verdict == JobVerdict::Stopped ? kQueueStoppedJob
                                                        : nullptr;
    // The box waits for the user; the owner, and this watch with it, may go meanwhile.
    if (text)
        showPrintError(m_owner, QString::fromUtf8(text).arg(m_queue));
}
