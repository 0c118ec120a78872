// The watch that ends the program on a termination signal when the user-interface thread does
// not answer: a stand-in thread plays that thread, held or answering, and stand-ins save and end.
#include "app/terminationwatch.h"
#include "platform/terminationsignals.h"

#include <QTest>
#include <atomic>
#include <future>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Far beyond any wait of this test: reached, it would show as a failed wait.
constexpr auto kNever = 10min;
constexpr auto kDeadline = 20s;

// A signal arriving on a socket, as the signal handler writes it.
class SignalLine
{
public:
    SignalLine() { m_ok = ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) == 0; }
    // Kept open: a watch's thread that was never signalled may still be waiting on it.
    bool isValid() const { return m_ok; }
    int readEnd() const { return m_fds[0]; }
    void send() const
    {
        const char byte = 1;
        QCOMPARE(::write(m_fds[1], &byte, 1), 1);
    }

private:
    int m_fds[2] = {-1, -1};
    bool m_ok = false;
};

struct Outcome
{
    std::atomic<int> saves = 0;
    std::atomic<bool> threadHeld = false;
    std::atomic<bool> heldWhenEnded = false;
    std::promise<int> ended;
    std::atomic<bool> endedOnce = false;
};

// The user-interface thread: does `work`, then stays held in a call until the row ends.
class StandInThread
{
public:
    StandInThread(std::atomic<bool> &held, std::function<void()> work)
        : m_thread([this, &held, work = std::move(work)] {
              held = true;
              work();
              m_release.get_future().wait();
              held = false;
          })
    {
    }
    ~StandInThread()
    {
        m_release.set_value();
        m_thread.join();
    }

private:
    std::promise<void> m_release;
    std::thread m_thread;
};

} // namespace

class TestTerminationWatch : public QObject
{
    Q_OBJECT

private slots:
    void endsWhateverTheThreadDoes_data();
    void endsWhateverTheThreadDoes();
    void signalBeforeStartUpWaitsForSettings();
};

void TestTerminationWatch::endsWhateverTheThreadDoes_data()
{
    QTest::addColumn<bool>("answers"); // else the thread stays held
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("saveCode");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("held: the settings saved, then the end") << false << 0 << 0 << 1 << 0;
    QTest::newRow("held, the save fails: a non-zero end") << false << 0 << 1 << 1 << 1;
    QTest::newRow("answered: its code, should tearing down hang") << true << 0 << 0 << 0 << 0;
    QTest::newRow("answered after a failed save") << true << 1 << 0 << 0 << 1;
}

void TestTerminationWatch::endsWhateverTheThreadDoes()
{
    QFETCH(bool, answers);
    QFETCH(int, answer);
    QFETCH(int, saveCode);
    QFETCH(int, saves);
    QFETCH(int, exitCode);

    SignalLine line;
    QVERIFY(line.isValid());
    auto outcome = std::make_shared<Outcome>();
    // An answering thread answers long before the watch would stop waiting; a held one never.
    TerminationWatch watch([fd = line.readEnd()] { return awaitTerminationSignal(fd); },
                           answers ? kNever : 20ms, 20ms,
                           [outcome, saveCode] {
                               ++outcome->saves;
                               return saveCode;
                           },
                           [outcome](int code) {
                               outcome->heldWhenEnded = outcome->threadHeld.load();
                               if (!outcome->endedOnce.exchange(true))
                                   outcome->ended.set_value(code);
                           });
    watch.ready();
    std::promise<void> started;
    const StandInThread thread(outcome->threadHeld, [&] {
        line.send();
        if (answers)
            watch.answered(answer);
        started.set_value();
    });
    started.get_future().wait();

    auto ended = outcome->ended.get_future();
    QCOMPARE(ended.wait_for(kDeadline), std::future_status::ready);
    QCOMPARE(ended.get(), exitCode);
    QCOMPARE(outcome->saves.load(), saves);
    // Ended from the watch's own thread while the stand-in was still held.
    QVERIFY(outcome->heldWhenEnded);
}

void TestTerminationWatch::signalBeforeStartUpWaitsForSettings()
{
    SignalLine line;
    QVERIFY(line.isValid());
    auto outcome = std::make_shared<Outcome>();
    std::atomic<bool> isReady = false;
    std::atomic<bool> savedBeforeReady = false;
    TerminationWatch watch([fd = line.readEnd()] { return awaitTerminationSignal(fd); }, 20ms, 20ms,
                           [&, outcome] {
                               savedBeforeReady = !isReady;
                               ++outcome->saves;
                               return 0;
                           },
                           [outcome](int code) {
                               if (!outcome->endedOnce.exchange(true))
                                   outcome->ended.set_value(code);
                           });
    line.send();
    // Long past the watch's patience: nothing may be saved before there is anything to save.
    std::this_thread::sleep_for(200ms);
    QCOMPARE(outcome->saves.load(), 0);
    isReady = true;
    watch.ready();

    auto ended = outcome->ended.get_future();
    QCOMPARE(ended.wait_for(kDeadline), std::future_status::ready);
    QCOMPARE(ended.get(), 0);
    QCOMPARE(outcome->saves.load(), 1);
    QVERIFY(!savedBeforeReady);
}

QTEST_GUILESS_MAIN(TestTerminationWatch)
#include "tst_terminationwatch.moc"
