#include "fontviewer/cupsjobwatch.h"

#include "fontviewer/cupscalls.h"
#include "fontviewer/printerror.h"

#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <cups/cups.h>
#include <optional>
#include <utility>

namespace {
constexpr int kPollMs = 500;
constexpr int kWatchMs = 120000;
// What a live server takes at most for one answer while a job is handed over.
constexpr int kHandOverAnswerMs = 10000;

// The newest of our jobs on `queue`, finished or not: the one just handed over; -1 where the
// server could not be asked. Asked on the connection that has just handed it over.
int newestJob(const CupsCalls &cups, const QByteArray &queue)
{
    cups_job_t *jobs = nullptr;
    const int count =
        cups.cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return -1;
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cups.cupsFreeJobs(count, jobs);
    return newest;
}

// Asks the server for the states of one job and its queue over a connection of
// its own, on the watch's thread, so that a slow or far server never stalls the
// windows.
class JobAsker : public QObject
{
public:
    JobAsker(const CupsCalls &cups, const QString &queue, int job)
        : m_cups(cups), m_queue(queue.toUtf8()), m_job(job)
    {
    }
    ~JobAsker() override { m_cups.httpClose(m_http); }

    std::pair<QueueJobState, QueueState> ask()
    {
        if (!m_http) {
            m_http = m_cups.httpConnect2(m_cups.cupsServer(), m_cups.ippPort(), nullptr, AF_UNSPEC,
                                         m_cups.cupsEncryption(), 1, kCupsAnswerMs, nullptr);
            if (!m_http)
                return {QueueJobState::Unknown, QueueState::Unknown};
            m_cups.httpSetTimeout(m_http, kCupsAnswerMs / 1000.0, nullptr, nullptr);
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
        m_cups.httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                               m_cups.ippPort(), path.constData());
        ipp_t *request = m_cups.ippNewRequest(operation);
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri);
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, m_cups.cupsUser());
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                            nullptr, attribute);
        ipp_t *response = m_cups.cupsDoRequest(m_http, request, "/");
        int value = 0;
        if (ipp_attribute_t *found = m_cups.ippFindAttribute(response, attribute, IPP_TAG_ENUM))
            value = m_cups.ippGetInteger(found, 0);
        m_cups.ippDelete(response);
        return value;
    }

    const CupsCalls &m_cups;
    const QByteArray m_queue;
    const int m_job;
    http_t *m_http = nullptr;
};
} // namespace

QueueHandOver queueHandOver(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return {};
    const CupsCalls *calls = cups();
    if (!calls)
        return {};
    // Qt does not look at how the hand-over went; libcups keeps that per thread, where the job
    // was handed over on this one. A server lost meanwhile cannot be asked for the job either.
    const QString printerName = printer.printerName();
    const ipp_status_t status = calls->cupsLastError();
    const bool lost =
        status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
    if (lost)
        return {QString::fromUtf8(kPrinterNotAnswering).arg(printerName), {}, 0};
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return {QString::fromUtf8(kCannotEndPrinting), {}, 0};
    // An instance ("queue/instance") prints on its queue.
    const QString queue = printerName.section(u'/', 0, 0);
    const int job = newestJob(*calls, queue.toUtf8());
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
    if (handOver.job > 0 && cups())
        new CupsJobWatch(handOver.queue, handOver.job, owner);
}

CupsJobWatch::CupsJobWatch(const QString &queue, int job, QWidget *owner)
    : QObject(owner), m_queue(queue), m_owner(owner), m_deadline(kWatchMs)
{
    auto *asker = new JobAsker(*cups(), queue, job);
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
