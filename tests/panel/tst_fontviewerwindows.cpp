#include "panelfixture.h"
#include "taboutbox.h"
#include "tform1.h"
#include "tlistform.h"
#include "tprogform.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// The font viewer's windows as the window set makes them: after the eyes,
// hidden, reachable by their references, gone after the set is destroyed.
class TestFontViewerWindows : public QObject
{
    Q_OBJECT

private slots:
    void createdHiddenAfterTheEyes();
};

void TestFontViewerWindows::createdHiddenAfterTheEyes()
{
    PanelRun run;
    QVERIFY(run.isValid());
    run.start();
    QVERIFY(Form1 && ListForm && ProgForm && AboutBox);
    QVERIFY(LeftEye->isVisible());
    for (QWidget *window : std::initializer_list<QWidget *>{Form1, ListForm, ProgForm, AboutBox})
        QVERIFY2(!window->isVisible(), window->metaObject()->className());
    QCOMPARE(Form1->objectName(), u"Form1"_qs);
    QCOMPARE(Form1->findChild<QLabel *>(u"Label2"_qs)->text().toInt(), Form1->fontEntries().size());

    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->N1Click(); // a version box of its own, beside the start-up one
    const QPointer<TAboutBox> box = AboutBox;
    QVERIFY(box && box->isVisible());

    run.stop();
    QVERIFY(!Form1 && !ListForm && !ProgForm && !AboutBox);
}

QTEST_MAIN(TestFontViewerWindows)
#include "tst_fontviewerwindows.moc"
