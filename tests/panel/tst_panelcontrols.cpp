// The control panel's showing and its controls: sizes and their link, angle
// edits, colour buttons and the blink switch, driven through the real windows.
#include "panelfixture.h"
#include "tupdown.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

QLineEdit *angleEdit(int side)
{
    return side == 0 ? MainForm->Edit1 : MainForm->Edit2;
}

TUpDown *angleSpin(int side)
{
    return side == 0 ? MainForm->Lkakudo : MainForm->Rkakudo;
}

TEyeWindow *eyeWindow(int side)
{
    return side == 0 ? static_cast<TEyeWindow *>(LeftEye) : static_cast<TEyeWindow *>(RightEye);
}

const EyeOutline &builtOutline(int side)
{
    return side == 0 ? MainForm->FLeftOutline : MainForm->FRightOutline;
}

QToolButton *arrowButton(TUpDown *spin, Qt::ArrowType arrow)
{
    for (QToolButton *button : spin->findChildren<QToolButton *>())
        if (button->arrowType() == arrow)
            return button;
    return nullptr;
}

// Answers the modal colour dialog from inside its own loop: picks `choice` and
// confirms, or cancels when there is none. `shown` receives the colour the
// dialog had when it opened.
void answerColourDialog(QColorDialog *dialog, std::optional<QColor> choice, QColor *shown,
                        int attempts = 100)
{
    QTimer::singleShot(0, dialog, [=] {
        if (!dialog->isVisible() && attempts > 0) {
            answerColourDialog(dialog, choice, shown, attempts - 1);
            return;
        }
        if (shown)
            *shown = dialog->currentColor();
        if (choice) {
            dialog->setCurrentColor(*choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

// A click on the box itself: the check box's caption may not fill its width.
void clickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

class TestPanelControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstShowingWithNothingStored();
    void linkedSizes_data();
    void linkedSizes();
    void unlinkedWidthMovesAlone();
    void storedSizeAboveScreenHeight_data();
    void storedSizeAboveScreenHeight();

    void typedAngleKeepsLastValidPosition_data();
    void typedAngleKeepsLastValidPosition();
    void angleDoubleClickResets_data();
    void angleDoubleClickResets();
    void angleStepsStopAtEnds_data();
    void angleStepsStopAtEnds();

    void colourButtons_data();
    void colourButtons();
    void colourDialogOpensWithLastChosenColour();

    void blinkTestFollowsBlinkSwitch_data();
    void blinkTestFollowsBlinkSwitch();

private:
    std::unique_ptr<PanelRun> m_run;
};

void TestPanelControls::init()
{
    m_run = std::make_unique<PanelRun>();
    QVERIFY(m_run->isValid());
}

void TestPanelControls::cleanup()
{
    m_run.reset();
}

void TestPanelControls::firstShowingWithNothingStored()
{
    m_run->start();
    QCOMPARE(m_run->createError, QString());

    // Random blinking is off on a first run, and with it the test button.
    QVERIFY(!MainForm->CheckBox2->isChecked());
    QVERIFY(!MainForm->FMabataki);
    QVERIFY(!MainForm->Timer2->isActive());
    QVERIFY(!MainForm->SpeedButton4->isEnabled());
    QVERIFY(MainForm->CheckBox1->isChecked());
    QVERIFY(MainForm->LeftCheck->isChecked());
    QVERIFY(MainForm->Timer1->isActive());

    QCOMPARE(MainForm->ScrollBar1->maximum(), screenHeight());
    QCOMPARE(MainForm->ScrollBar2->maximum(), screenHeight());
    QCOMPARE(MainForm->ScrollBar1->value(), 40);
    QCOMPARE(MainForm->ScrollBar2->value(), 30);
    QCOMPARE(MainForm->FEyeWidth, 40);
    QCOMPARE(MainForm->FEyeHeight, 30);
    QCOMPARE(MainForm->FSizeOffset, -10);
    QVERIFY(MainForm->tyrc->isChecked());
    QCOMPARE(MainForm->Label6->text(), QStringLiteral("横×縦"));

    // The height handler resized the eye windows, and their outline decides the final size.
    QCOMPARE(LeftEye->height(), 31);
    QCOMPARE(RightEye->height(), 31);
    QCOMPARE(LeftEye->size(), eyeWindowSize(40, 30));
    QCOMPARE(RightEye->size(), eyeWindowSize(40, 30));
    QVERIFY(LeftEye->isVisible());
    QVERIFY(RightEye->isVisible());

    QVERIFY(MainForm->N1->isEnabled());
    QVERIFY(!MainForm->N2->isEnabled());
    QVERIFY(!MainForm->FShut);
    QVERIFY(!MainForm->LMDTrayIcon1->isVisible());
}

void TestPanelControls::linkedSizes_data()
{
    QTest::addColumn<int>("startHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("laterWidth");
    QTest::addColumn<int>("laterHeight");

    const int max = screenHeight();
    QTest::newRow("offset 20 carried to width 100") << 60 << 100 << 120 << 20 << 40 << 60;
    QTest::newRow("height stops at the maximum and keeps the smaller offset")
        << 60 << max - 5 << max << 5 << 100 << 105;
    QTest::newRow("negative offset: height stops at the minimum 5") << 30 << 10 << 5 << -5 << 40 << 35;
    QTest::newRow("width at the minimum with offset 0") << 40 << 5 << 5 << 0 << 50 << 50;
}

void TestPanelControls::linkedSizes()
{
    QFETCH(int, startHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, offset);
    QFETCH(int, laterWidth);
    QFETCH(int, laterHeight);

    m_run->start();
    QVERIFY(MainForm->tyrc->isChecked());
    MainForm->ScrollBar2->setValue(startHeight);
    QCOMPARE(MainForm->FSizeOffset, startHeight - 40);

    MainForm->ScrollBar1->setValue(width);
    QCOMPARE(MainForm->ScrollBar1->value(), width);
    QCOMPARE(MainForm->ScrollBar2->value(), height);
    QCOMPARE(MainForm->FEyeWidth, width);
    QCOMPARE(MainForm->FEyeHeight, height);
    QCOMPARE(MainForm->FSizeOffset, offset);
    QCOMPARE(LeftEye->size(), eyeWindowSize(width, height));
    QCOMPARE(RightEye->size(), eyeWindowSize(width, height));

    // A clamped difference is not restored when the width comes back.
    MainForm->ScrollBar1->setValue(laterWidth);
    QCOMPARE(MainForm->ScrollBar2->value(), laterHeight);
    QCOMPARE(MainForm->FSizeOffset, offset);
    QCOMPARE(MainForm->FEyeHeight, laterHeight);
    QCOMPARE(LeftEye->size(), eyeWindowSize(laterWidth, laterHeight));
    QCOMPARE(RightEye->size(), eyeWindowSize(laterWidth, laterHeight));
}

void TestPanelControls::unlinkedWidthMovesAlone()
{
    m_run->start();
    MainForm->ScrollBar2->setValue(50);
    QCOMPARE(MainForm->FSizeOffset, 10);

    MainForm->tyrc->setChecked(false);
    QCOMPARE(MainForm->Label6->text(), QStringLiteral("　横"));
    QCOMPARE(MainForm->FSizeOffset, 10);

    MainForm->ScrollBar1->setValue(100);
    QCOMPARE(MainForm->ScrollBar2->value(), 50);
    QCOMPARE(LeftEye->size(), eyeWindowSize(100, 50));

    // Linking again takes the difference as it now stands.
    MainForm->tyrc->setChecked(true);
    QCOMPARE(MainForm->Label6->text(), QStringLiteral("横×縦"));
    QCOMPARE(MainForm->FSizeOffset, -50);
    MainForm->ScrollBar1->setValue(80);
    QCOMPARE(MainForm->ScrollBar2->value(), 30);
}

void TestPanelControls::storedSizeAboveScreenHeight_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const int max = screenHeight();
    QTest::newRow("width") << QByteArray("\"width\"=\"5000\"\n") << max << 30;
    QTest::newRow("height") << QByteArray("\"pupixh\"=\"5000\"\n") << 40 << max;
    QTest::newRow("both") << QByteArray("\"width\"=\"5000\"\n\"pupixh\"=\"4000\"\n") << max << max;
}

void TestPanelControls::storedSizeAboveScreenHeight()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, width);
    QFETCH(int, height);

    QVERIFY(m_run->writeMainForm(stored));
    m_run->start();
    QCOMPARE(m_run->createError, QString());

    QCOMPARE(MainForm->ScrollBar1->value(), width);
    QCOMPARE(MainForm->ScrollBar2->value(), height);
    QCOMPARE(MainForm->FEyeWidth, width);
    QCOMPARE(MainForm->FEyeHeight, height);
    QCOMPARE(MainForm->FSizeOffset, height - width);
    QCOMPARE(LeftEye->size(), eyeWindowSize(width, height));
    QCOMPARE(RightEye->size(), eyeWindowSize(width, height));
}

void TestPanelControls::typedAngleKeepsLastValidPosition_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("angle");

    for (int side : {0, 1}) {
        const char *name = side == 0 ? "left" : "right";
        // Typing goes key by key, so a valid prefix becomes the last valid position.
        QTest::addRow("%s: letters", name) << side << QStringLiteral("abc") << 10;
        QTest::addRow("%s: emptied", name) << side << QString() << 10;
        QTest::addRow("%s: lone minus", name) << side << QStringLiteral("-") << 10;
        QTest::addRow("%s: 60 keeps 6", name) << side << QStringLiteral("60") << 6;
        QTest::addRow("%s: -46 keeps -4", name) << side << QStringLiteral("-46") << -4;
        QTest::addRow("%s: 7.5 keeps 7", name) << side << QStringLiteral("7.5") << 7;
        QTest::addRow("%s: 45 taken", name) << side << QStringLiteral("45") << 45;
        QTest::addRow("%s: -12 taken", name) << side << QStringLiteral("-12") << -12;
    }
}

void TestPanelControls::typedAngleKeepsLastValidPosition()
{
    QFETCH(int, side);
    QFETCH(QString, typed);
    QFETCH(int, angle);

    m_run->start();
    angleSpin(side)->setPosition(10);
    QCOMPARE(angleEdit(side)->text(), QStringLiteral("10"));

    QLineEdit *edit = angleEdit(side);
    edit->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, typed);

    QCOMPARE(edit->text(), typed);
    QCOMPARE(angleSpin(side)->position(), angle);
    // The edit's change refreshed that eye at once with the position it holds.
    const EyeOutline expected = buildOutline(40, 30, angle);
    QCOMPARE(builtOutline(side), expected);
    QCOMPARE(eyeWindow(side)->size(), expected.windowSize());
}

void TestPanelControls::angleDoubleClickResets_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    for (int side : {0, 1}) {
        const char *name = side == 0 ? "left" : "right";
        QTest::addRow("%s: from 30", name) << side << QStringLiteral("30") << QStringLiteral("0");
        QTest::addRow("%s: from -45", name) << side << QStringLiteral("-45") << QStringLiteral("0");
        // Position 30 was last valid: resetting it rewrites the edit.
        QTest::addRow("%s: from invalid text", name) << side << QStringLiteral("30x") << QStringLiteral("0");
    }
}

void TestPanelControls::angleDoubleClickResets()
{
    QFETCH(int, side);
    QFETCH(QString, typed);
    QFETCH(QString, text);

    m_run->start();
    QLineEdit *edit = angleEdit(side);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QVERIFY(builtOutline(side) != buildOutline(40, 30, 0));

    QTest::mouseDClick(edit, Qt::LeftButton);
    QCOMPARE(angleSpin(side)->position(), 0);
    QCOMPARE(edit->text(), text);
    QCOMPARE(builtOutline(side), buildOutline(40, 30, 0));
    QCOMPARE(eyeWindow(side)->size(), eyeWindowSize(40, 30, 0));
}

void TestPanelControls::angleStepsStopAtEnds_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("arrowButtons");
    QTest::addColumn<int>("steps");  // up when positive
    QTest::addColumn<int>("angle");

    for (int side : {0, 1}) {
        const char *name = side == 0 ? "left" : "right";
        QTest::addRow("%s: up 3 keys", name) << side << QStringLiteral("0") << false << 3 << 3;
        QTest::addRow("%s: down 1 key", name) << side << QStringLiteral("10") << false << -1 << 9;
        QTest::addRow("%s: up keys stop at 45", name) << side << QStringLiteral("43") << false << 4 << 45;
        QTest::addRow("%s: down keys stop at -45", name) << side << QStringLiteral("-44") << false << -3 << -45;
        QTest::addRow("%s: up key from invalid text", name) << side << QStringLiteral("20a") << false << 1 << 21;
        QTest::addRow("%s: up arrow stops at 45", name) << side << QStringLiteral("44") << true << 3 << 45;
        QTest::addRow("%s: down arrow stops at -45", name) << side << QStringLiteral("-43") << true << -5 << -45;
    }
}

void TestPanelControls::angleStepsStopAtEnds()
{
    QFETCH(int, side);
    QFETCH(QString, typed);
    QFETCH(bool, arrowButtons);
    QFETCH(int, steps);
    QFETCH(int, angle);

    m_run->start();
    QLineEdit *edit = angleEdit(side);
    edit->selectAll();
    QTest::keyClicks(edit, typed);

    QToolButton *arrow = arrowButton(angleSpin(side), steps > 0 ? Qt::UpArrow : Qt::DownArrow);
    QVERIFY(arrow);
    for (int i = 0; i < std::abs(steps); ++i) {
        if (arrowButtons)
            QTest::mouseClick(arrow, Qt::LeftButton);
        else
            QTest::keyClick(edit, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    QCOMPARE(angleSpin(side)->position(), angle);
    QCOMPARE(edit->text(), QString::number(angle));
    QCOMPARE(builtOutline(side), buildOutline(40, 30, angle));
}

void TestPanelControls::colourButtons_data()
{
    QTest::addColumn<int>("button");  // 1 白目, 2 黒目, 3 まぶた
    QTest::addColumn<bool>("confirm");

    QTest::newRow("白目 confirmed") << 1 << true;
    QTest::newRow("黒目 confirmed") << 2 << true;
    QTest::newRow("まぶた confirmed") << 3 << true;
    QTest::newRow("白目 cancelled") << 1 << false;
    QTest::newRow("黒目 cancelled") << 2 << false;
    QTest::newRow("まぶた cancelled") << 3 << false;
}

void TestPanelControls::colourButtons()
{
    QFETCH(int, button);
    QFETCH(bool, confirm);

    m_run->start();
    QToolButton *buttons[] = {MainForm->SpeedButton1, MainForm->SpeedButton2, MainForm->SpeedButton3};
    QCOMPARE(buttons[0]->text(), QStringLiteral("白目"));
    QCOMPARE(buttons[1]->text(), QStringLiteral("黒目"));
    QCOMPARE(buttons[2]->text(), QStringLiteral("まぶた"));

    const int before[] = {MainForm->FShirome, MainForm->FKurome, MainForm->FMabuta};
    QCOMPARE(before[0], 16777215);
    QCOMPARE(before[1], 0);
    QCOMPARE(before[2], 0);

    // Red 0x12, green 0x34, blue 0x56: stored with red in the low byte.
    const QColor chosen(0x12, 0x34, 0x56);
    answerColourDialog(MainForm->ColD, confirm ? std::optional<QColor>(chosen) : std::nullopt, nullptr);
    QTest::mouseClick(buttons[button - 1], Qt::LeftButton);
    QVERIFY(!MainForm->ColD->isVisible());

    int expected[] = {before[0], before[1], before[2]};
    if (confirm)
        expected[button - 1] = 0x563412;
    QCOMPARE(MainForm->FShirome, expected[0]);
    QCOMPARE(MainForm->FKurome, expected[1]);
    QCOMPARE(MainForm->FMabuta, expected[2]);
}

void TestPanelControls::colourDialogOpensWithLastChosenColour()
{
    m_run->start();
    QColor shown;

    answerColourDialog(MainForm->ColD, std::nullopt, &shown);
    MainForm->SpeedButton1->click();
    QCOMPARE(shown, QColor(Qt::black));

    answerColourDialog(MainForm->ColD, QColor(0xff, 0x80, 0x00), &shown);
    MainForm->SpeedButton2->click();
    QCOMPARE(shown, QColor(Qt::black));
    QCOMPARE(MainForm->FKurome, 0x0080ff);

    // Not the field's colour (white), but the one last confirmed; a cancel keeps it.
    answerColourDialog(MainForm->ColD, std::nullopt, &shown);
    MainForm->SpeedButton1->click();
    QCOMPARE(shown, QColor(0xff, 0x80, 0x00));
    QCOMPARE(MainForm->FShirome, 16777215);

    answerColourDialog(MainForm->ColD, QColor(0x01, 0x02, 0x03), &shown);
    MainForm->SpeedButton3->click();
    QCOMPARE(shown, QColor(0xff, 0x80, 0x00));
    QCOMPARE(MainForm->FMabuta, 0x030201);
    QCOMPARE(MainForm->FKurome, 0x0080ff);
}

void TestPanelControls::blinkTestFollowsBlinkSwitch_data()
{
    QTest::addColumn<bool>("stored");  // "mabataki" stored as "1" rather than ticked
    QTest::addColumn<bool>("blinking");

    QTest::newRow("瞬き off") << false << false;
    QTest::newRow("瞬き ticked") << false << true;
    // The box is checked as designed, so the showing changes nothing and the timer runs on.
    QTest::newRow("瞬き stored on") << true << true;
}

void TestPanelControls::blinkTestFollowsBlinkSwitch()
{
    QFETCH(bool, stored);
    QFETCH(bool, blinking);

    if (stored)
        QVERIFY(m_run->writeMainForm("\"mabataki\"=\"1\"\n"));
    m_run->start();
    if (blinking && !stored)
        clickCheckBox(MainForm->CheckBox2);
    QCOMPARE(MainForm->CheckBox2->isChecked(), blinking);
    QCOMPARE(MainForm->FMabataki, blinking);
    QCOMPARE(MainForm->Timer2->isActive(), blinking);
    QCOMPARE(MainForm->SpeedButton4->isEnabled(), blinking);
    QVERIFY(!MainForm->FBlink.FBlinking);

    QTest::mouseClick(MainForm->SpeedButton4, Qt::LeftButton);
    QCOMPARE(MainForm->FBlink.FBlinking, blinking);

    // Switching blinking off again stops the timer and the button.
    if (blinking) {
        clickCheckBox(MainForm->CheckBox2);
        QVERIFY(!MainForm->Timer2->isActive());
        QVERIFY(!MainForm->SpeedButton4->isEnabled());
        QVERIFY(!MainForm->FMabataki);
    }
}

QTEST_MAIN(TestPanelControls)
#include "tst_panelcontrols.moc"
