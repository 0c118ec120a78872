#include "cupsjobwatch.h"

#include "printerror.h"

#include <QPrinter>
#include <QWidget>
#include <cups/cups.h>

namespace {
constexpr int kPollMs = 500;
constexpr int kWatchMs = 120000;
// A queue that does not answer within this is let go, so a poll never stalls the program long.
constexpr int kAnswerMs = 2000;

// The newest of our jobs on `queue`, finished or not: the one just handed over.
int newestJob(http_t *http, const QByteArray &queue)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

// One enum attribute of a job or a queue, or 0 when the server does not tell it.
int askEnum(http_t *http, ipp_op_t operation, const char *uriName, const QByteArray &path,
            const char *attribute)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                    path.constData());
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 attribute);
    ipp_t *response = cupsDoRequest(http, request, "/");
    int value = 0;
    if (ipp_attribute_t *found = ippFindAttribute(response, attribute, IPP_TAG_ENUM))
        value = ippGetInteger(found, 0);
    ippDelete(response);
    return value;
}
} // namespace

void CupsJobWatch::watchLastJob(const QPrinter &printer, QWidget *owner)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return;
    // An instance ("queue/instance") prints on its queue.
    const QString queue = printer.printerName().section(u'/', 0, 0);
    auto *watch = new CupsJobWatch(queue, 0, owner);
    if (watch->m_http)
        watch->m_job = newestJob(watch->m_http, queue.toUtf8());
    if (watch->m_job <= 0) {
        delete watch;
        return;
    }
    watch->m_timer.start();
}

CupsJobWatch::CupsJobWatch(const QString &queue, int job, QWidget *owner)
    : QObject(owner), m_queue(queue), m_job(job), m_owner(owner), m_deadline(kWatchMs)
{
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          kAnswerMs, nullptr);
    if (m_http)
        httpSetTimeout(m_http, kAnswerMs / 1000.0, nullptr, nullptr);
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &CupsJobWatch::poll);
}

CupsJobWatch::~CupsJobWatch()
{
    httpClose(m_http);
}

void CupsJobWatch::poll()
{
    const auto job =
        static_cast<QueueJobState>(askEnum(m_http, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri",
                                           "/jobs/" + QByteArray::number(m_job), "job-state"));
    const auto queue =
        static_cast<QueueState>(askEnum(m_http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri",
                                        "/printers/" + m_queue.toUtf8(), "printer-state"));
    const JobVerdict verdict = jobVerdict(job, queue);
    if (verdict == JobVerdict::KeepWatching && !m_deadline.hasExpired())
        return;
    finish(verdict);
}

void CupsJobWatch::finish(JobVerdict verdict)
{
    m_timer.stop();
    deleteLater();
    const char *text = verdict == JobVerdict::Aborted   ? kQueueAbortedJob
                       : verdict == JobVerdict::Stopped ? kQueueStoppedJob
                                                        : nullptr;
    // The box waits for the user; the owner, and this watch with it, may go meanwhile.
    if (text)
        showPrintError(m_owner, QString::fromUtf8(text).arg(m_queue));
}
