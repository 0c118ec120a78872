#include "fontviewer/printserverprobe.h"

#include "fontviewer/cupscalls.h"
#include "fontviewer/printerror.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {
// How long the windows wait for the server before telling the user.
constexpr int kPatienceMs = 3000;
constexpr int kLookMs = 20;

// Shared by the asking thread and the waiting one; the asking thread may outlive the wait, and
// the windows, so it touches nothing of Qt.
struct Probe
{
    std::atomic<bool> done{false};
    std::atomic<bool> answered{false};
    std::mutex mutex;
    std::string printer; // the default printer, as soon as it is known
    std::string server;
};

void ask(const CupsCalls &cups, const std::shared_ptr<Probe> &probe)
{
    {
        const std::lock_guard lock(probe->mutex);
        probe->server = cups.cupsServer();
    }
    const auto started = std::chrono::steady_clock::now();
    http_t *http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                     cups.cupsEncryption(), 1, kCupsAnswerMs, nullptr);
    if (!http) {
        // Refused at once: no server here, and Qt's print support finds none as quickly.
        const auto took = std::chrono::steady_clock::now() - started;
        probe->answered = took < std::chrono::milliseconds(kCupsAnswerMs / 2);
        probe->done = true;
        return;
    }
    cups.httpSetTimeout(http, kCupsAnswerMs / 1000.0, nullptr, nullptr);
    // The user's own default (environment, lpoptions) comes without asking the server.
    if (const char *printer = cups.cupsGetDefault2(http)) {
        const std::lock_guard lock(probe->mutex);
        probe->printer = printer;
    }
    // A question only the server itself can answer.
    ipp_t *request = cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups.cupsUser());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                      "printer-name");
    ipp_t *response = cups.cupsDoRequest(http, request, "/");
    probe->answered = response != nullptr;
    cups.ippDelete(response);
    cups.httpClose(http);
    probe->done = true;
}
} // namespace

bool printServerAnswers(QWidget *owner, const QString &printer)
{
    const CupsCalls *calls = cups();
    if (!calls)
        return true;
    auto probe = std::make_shared<Probe>();
    // Detached: a server that never answers must not hold up the program's end.
    std::thread([calls, probe] { ask(*calls, probe); }).detach();

    QEventLoop wait;
    QTimer look;
    bool waited = false;
    const QDeadlineTimer deadline(kPatienceMs);
    QObject::connect(&look, &QTimer::timeout, &wait, [&] {
        if (probe->done || deadline.hasExpired()) {
            waited = true;
            wait.quit();
        }
    });
    look.start(kLookMs);
    wait.exec();
    if (!waited)
        return false; // the program is ending: the loop was told to leave
    if (probe->done && probe->answered)
        return true;

    QString name = printer;
    QString server;
    {
        const std::lock_guard lock(probe->mutex);
        if (name.isEmpty())
            name = QString::fromStdString(probe->printer);
        server = QString::fromStdString(probe->server);
    }
    showPrintError(owner, name.isEmpty() ? QString::fromUtf8(kServerNotAnswering).arg(server)
                                         : QString::fromUtf8(kPrinterNotAnswering).arg(name));
    return false;
}
