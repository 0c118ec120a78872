#include "app/fontviewerloader.h"
#include "calendar/tcalendarform.h"
#include "fontviewer/fontviewerwindows.h"
#include "fontviewer/taboutbox.h"
#include "fontviewer/tform1.h"
#include "fontviewer/tlistform.h"
#include "fontviewer/tprogform.h"
#include "support/panelfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

// The windows the extras menu shows, as the window set makes them: none at
// start-up, one of each from the first choice on, gone after the set is destroyed.
class TestExtrasWindows : public QObject
{
    Q_OBJECT

private slots:
    // The viewer linked in here, in place of the program's module.
    void initTestCase() { useFontViewerWindows(&linkedFontViewerWindows()); }
    void fontViewerMadeWhenFirstChosen();
    void fontViewerModuleMissingIsReportedAndTriedAgain();
    void calendarReadsItsPlaceWhenFirstChosen();
    void calendarLoadErrorIsReportedAndItStillShows();
};

void TestExtrasWindows::fontViewerMadeWhenFirstChosen()
{
    PanelRun run;
    QVERIFY(run.isValid());
    run.start();
    QVERIFY(LeftEye->isVisible());
    QVERIFY(!Form1 && !ListForm && !ProgForm && !AboutBox);

    part<QAction>("F1")->trigger();
    QVERIFY(Form1 && ListForm && ProgForm && AboutBox);
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    for (QWidget *window : std::initializer_list<QWidget *>{ListForm, ProgForm, AboutBox})
        QVERIFY2(!window->isVisible(), window->metaObject()->className());
    QCOMPARE(Form1->objectName(), u"Form1"_qs);
    QVERIFY(!Form1->fontEntries().isEmpty());
    QCOMPARE(Form1->findChild<QLabel *>(u"Label2"_qs)->text().toInt(), Form1->fontEntries().size());
    QCOMPARE(Form1->selectedFace(), Form1->fontEntries().first());

    // A second choice brings back the same window, hidden or not.
    TForm1 *const viewer = Form1;
    const TListForm *const sheet = ListForm;
    part<QAction>("F1")->trigger();
    QCOMPARE(Form1, viewer);
    viewer->hide();
    part<QAction>("F1")->trigger();
    QCOMPARE(Form1, viewer);
    QCOMPARE(ListForm, sheet);
    QVERIFY(viewer->isVisible());

    const QWidgetList before = QApplication::topLevelWidgets();
    Form1->N1Click(); // a version box of its own, beside the first one
    QPointer<TAboutBox> box;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!before.contains(window))
            box = qobject_cast<TAboutBox *>(window);
    QVERIFY(box && box->isVisible());

    run.stop();
    QVERIFY(!Form1 && !ListForm && !ProgForm && !AboutBox);
    QVERIFY(!box); // still open, it went with the viewer
}

void TestExtrasWindows::fontViewerModuleMissingIsReportedAndTriedAgain()
{
    // No module beside this test or in a library folder next to it.
    useFontViewerWindows(nullptr);
    PanelRun run;
    QVERIFY(run.isValid());
    run.start();
    part<QAction>("F1")->trigger();
    QVERIFY2(run.createError.startsWith(u"フォントビューワを読み込めません。"_qs),
             qPrintable(run.createError));
    QVERIFY(!Form1);
    QVERIFY(MainForm->isVisible());

    // Once it can be had, the next choice shows it.
    useFontViewerWindows(&linkedFontViewerWindows());
    part<QAction>("F1")->trigger();
    QVERIFY(Form1 && Form1->isVisible());
    run.stop();
}

void TestExtrasWindows::calendarReadsItsPlaceWhenFirstChosen()
{
    PanelRun run;
    QVERIFY(run.isValid());
    run.start();
    QVERIFY(!CalendarForm);

    // Written after the start: the first choice still finds it.
    QVERIFY(run.writeStore("Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n"
                           "\"Top\"=\"201\"\n\"Left\"=\"302\"\n"));
    part<QAction>("D1")->trigger();
    QVERIFY(CalendarForm);
    TCalendarForm *const calendar = CalendarForm;
    QVERIFY(QTest::qWaitForWindowExposed(calendar));
    QCOMPARE(calendar->geometry().topLeft(), QPoint(302, 201));

    // Moved, then chosen again: the one window, where it is now.
    calendar->move(310, 190);
    part<QAction>("D1")->trigger();
    QCOMPARE(CalendarForm, calendar);
    QCOMPARE(calendar->pos(), QPoint(310, 190));

    run.stop();
    QVERIFY(!CalendarForm);
}

void TestExtrasWindows::calendarLoadErrorIsReportedAndItStillShows()
{
    PanelRun run;
    QVERIFY(run.isValid());
    run.start();
    QVERIFY(run.createError.isEmpty());

    // A value of the wrong kind: the error reaches the error box at the first
    // choice, and the calendar shows with the place read before it.
    QVERIFY(run.writeStore("Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n"
                           "\"Top\"=\"201\"\n\"Left\"=dword:00000010\n"));
    part<QAction>("D1")->trigger();
    QVERIFY(!run.createError.isEmpty());
    QVERIFY(CalendarForm && CalendarForm->isVisible());
    QCOMPARE(CalendarForm->geometry().topLeft(), QPoint(216, 201));
}

QTEST_MAIN(TestExtrasWindows)
#include "tst_extraswindows.moc"
