// A long text view holds laid-out lines only near what it shows, and shows the
// same pixels as before once scrolled back.
#include "fontviewer/farlinesrelease.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {
int laidOutBlocks(const QTextDocument *document, int *farthest = nullptr)
{
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.layout()->lineCount() > 0) {
            ++count;
            if (farthest)
                *farthest = block.blockNumber();
        }
    }
    return count;
}
} // namespace

class TestFarLinesRelease : public QObject
{
    Q_OBJECT

private slots:
    void holdsOnlyLinesNearTheView_data();
    void holdsOnlyLinesNearTheView();
};

void TestFarLinesRelease::holdsOnlyLinesNearTheView_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("byPage"); // Page Down pressed, else the scroll bar dragged to the end

    QTest::newRow("paged through") << 2000 << true;
    QTest::newRow("jumped to the end") << 2000 << false;
    QTest::newRow("shorter than what is kept") << 40 << true;
}

void TestFarLinesRelease::holdsOnlyLinesNearTheView()
{
    QFETCH(int, blocks);
    QFETCH(bool, byPage);

    QPlainTextEdit view;
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    view.resize(300, 200);
    QStringList lines;
    for (int i = 0; i < blocks; ++i)
        lines.append(QStringLiteral("line %1 ABCDEFG abcdefg").arg(i));
    view.setPlainText(lines.join(u'\n'));
    FarLinesRelease release(&view);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage top = view.viewport()->grab().toImage();
    QScrollBar *bar = view.verticalScrollBar();
    const int range = bar->maximum();
    const int screen = bar->pageStep();
    // What is kept either side, the screen shown and a screen's worth of slack.
    const int most = (2 * FarLinesRelease::kScreensKept + 3) * screen;

    if (byPage) {
        while (bar->value() < bar->maximum()) {
            QTest::keyClick(view.viewport(), Qt::Key_PageDown);
            view.viewport()->repaint();
            QCoreApplication::processEvents();
            QVERIFY2(laidOutBlocks(view.document()) <= most,
                     qPrintable(QString::number(laidOutBlocks(view.document()))));
        }
    } else {
        bar->setValue(bar->maximum());
        view.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    QTest::keyClick(view.viewport(), Qt::Key_Home, Qt::ControlModifier);
    view.viewport()->repaint();
    QCoreApplication::processEvents();

    // Back at the top: the far end let go, the scroll range as it was, the pixels as before.
    int farthest = 0;
    QVERIFY(laidOutBlocks(view.document(), &farthest) <= most);
    if (blocks > most)
        QVERIFY2(farthest < most, qPrintable(QString::number(farthest)));
    QCOMPARE(bar->maximum(), range);
    QCOMPARE(view.viewport()->grab().toImage(), top);
}

QTEST_MAIN(TestFarLinesRelease)
#include "tst_farlinesrelease.moc"
