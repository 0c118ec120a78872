// The X11 source's motion watch on a real X server: XTest motion is seen once
// per watch, whether the socket's notifier reads it or it comes in along with
// the reply to a place's query, and motion after the report raises no other.
// Run by the end-to-end tests on a display of their own (it needs the xcb
// platform and xdotool).
#include "platform/x11/x11pointersource.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {
// Moves the pointer in a few relative steps as XTest motion; xdotool syncs
// with the server before it ends, so the motion has been raised by then.
bool moveAsAPerson()
{
    QStringList arguments;
    for (int step = 0; step < 4; ++step)
        arguments << QStringLiteral("mousemove_relative") << QStringLiteral("--")
                  << QString::number(step % 2 ? -7 : 9) << QString::number(3);
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(20000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}
} // namespace

class TestX11PointerSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void motionIsSeenOncePerWatch_data()
    {
        QTest::addColumn<bool>("askPlace");
        QTest::newRow("read by the notifier") << false;
        QTest::newRow("read along with a place's reply") << true;
    }

    void motionIsSeenOncePerWatch()
    {
        QFETCH(bool, askPlace);
        X11PointerSource source;
        QVERIFY(source.reportsMotion());
        QSignalSpy seen(&source, &PointerSource::motionSeen);
        for (int watch = 1; watch <= 2; ++watch) {
            source.setMotionWatch(true);
            // A round trip: the server has taken the selection before the motion.
            source.position();
            QVERIFY(moveAsAPerson());
            // The reply comes after the motion's events, which xcb then holds
            // in its queue with the socket left empty.
            if (askPlace)
                source.position();
            QTRY_COMPARE_WITH_TIMEOUT(seen.count(), watch, 10000);
            // The watch has ended: further motion and anything still queued,
            // all in by the next reply, report nothing.
            QVERIFY(moveAsAPerson());
            source.position();
            QCoreApplication::processEvents();
            QCOMPARE(seen.count(), watch);
        }
    }
};

QTEST_MAIN(TestX11PointerSource)
#include "tst_x11pointersource.moc"
