#include "fontviewer/printserverprobe.h"

#include "fontviewer/cupsconnection.h"
#include "fontviewer/printerror.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace {
constexpr int kLookMs = 20;
} // namespace

// Shared by the asking thread and the one that looks at the answer.
struct PrintServerQuestion::State
{
    std::atomic<bool> done{false};
    std::atomic<bool> answered{false};
    std::mutex mutex;
    std::string printer; // the default printer, as soon as it is known
    std::string server;
};

namespace {
void ask(PrintServerQuestion::State &state)
{
    {
        const std::lock_guard lock(state.mutex);
        state.server = cupsServer();
    }
    const auto started = std::chrono::steady_clock::now();
    const CupsConnection http = connectToPrintServer();
    if (!http) {
        // Refused at once: no server here, and Qt's print support finds none as quickly.
        const auto took = std::chrono::steady_clock::now() - started;
        state.answered = took < std::chrono::milliseconds(kCupsAnswerMs / 2);
        state.done = true;
        return;
    }
    // The user's own default (environment, lpoptions) comes without asking the server.
    if (const char *printer = cupsGetDefault2(http.get())) {
        const std::lock_guard lock(state.mutex);
        state.printer = printer;
    }
    // A question only the server itself can answer.
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ipp_t *response = cupsDoRequest(http.get(), request, "/");
    state.answered = response != nullptr;
    ippDelete(response);
    state.done = true;
}
} // namespace

PrintServerQuestion::PrintServerQuestion() : m_state(std::make_shared<State>())
{
    // Detached: a server that never answers must not hold up the program's end.
    std::thread([state = m_state] { ask(*state); }).detach();
}

bool PrintServerQuestion::done() const
{
    return m_state->done;
}

bool PrintServerQuestion::answered() const
{
    return m_state->done && m_state->answered;
}

QString PrintServerQuestion::notAnsweringText(const QString &printer) const
{
    QString name = printer;
    QString server;
    {
        const std::lock_guard lock(m_state->mutex);
        if (name.isEmpty())
            name = QString::fromStdString(m_state->printer);
        server = QString::fromStdString(m_state->server);
    }
    return name.isEmpty() ? QString::fromUtf8(kServerNotAnswering).arg(server)
                          : QString::fromUtf8(kPrinterNotAnswering).arg(name);
}

bool printServerAnswers(QWidget *owner, const QString &printer)
{
    const PrintServerQuestion question;

    QEventLoop wait;
    QTimer look;
    bool waited = false;
    const QDeadlineTimer deadline(kServerPatienceMs);
    QObject::connect(&look, &QTimer::timeout, &wait, [&] {
        if (question.done() || deadline.hasExpired()) {
            waited = true;
            wait.quit();
        }
    });
    look.start(kLookMs);
    wait.exec();
    if (!waited)
        return false; // the program is ending: the loop was told to leave
    if (question.answered()) {
        limitDefaultConnection(kCupsAnswerMs);
        return true;
    }
    showPrintError(owner, question.notAnsweringText(printer));
    return false;
}
