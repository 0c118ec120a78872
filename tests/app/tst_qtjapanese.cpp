// The toolkit's own dialogs speak Japanese whatever the locale.
#include "app/qttranslations.h"
#include "support/panelfixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

// Opens the colour dialog once for each locale row and compares its title, one label and the
// Cancel button with the Japanese texts.
class TestQtJapanese : public QObject
{
    Q_OBJECT

private slots:
    void colourDialogCaptions_data();
    void colourDialogCaptions();
};

void TestQtJapanese::colourDialogCaptions_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English locale") << QStringLiteral("en_US");
    QTest::newRow("C locale") << QStringLiteral("C");
    QTest::newRow("Japanese locale") << QStringLiteral("ja_JP");
}

void TestQtJapanese::colourDialogCaptions()
{
    QFETCH(QString, locale);
    // Set before the translations are installed, so the first row run installs them under its own
    // locale; later rows change the locale with them already in place.
    QLocale::setDefault(QLocale(locale));
    // Installed once for the whole run, as start-up does.
    static const bool installed = installQtJapanese(qApp);
    QVERIFY2(installed, "qtbase_ja.qm is not installed");

    PanelRun run;
    QVERIFY(run.isValid());
    run.start();
    // The dialog is made on first use: open it once and close it again.
    QTimer::singleShot(0, qApp, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    // The closing timer must be queued before this click: a modal dialog that runs its own event
    // loop would hold the click until something closes it, and that loop is what fires the timer.
    part<QToolButton>("SpeedButton1")->click();
    auto *dialog = part<QColorDialog>("ColD");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("色を選択"));
    QStringList captions;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        captions << label->text();
    // The text is compared with its mnemonic marker; on failure the captions found are printed.
    QVERIFY2(captions.contains(QStringLiteral("色相(&E):")), qPrintable(captions.join(" | ")));
    const auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
}

QTEST_MAIN(TestQtJapanese)
#include "tst_qtjapanese.moc"
