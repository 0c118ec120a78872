// The control panel's showing and its controls: sizes and their link, angle
// edits, colour buttons and the blink switch, driven through the real windows.
#include "support/panelfixture.h"
#include "widgets/tupdown.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPolygon>
#include <QRegion>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <memory>

namespace {

// Side 0 is left and side 1 is right, here and in the helpers and data rows below.
QLineEdit *angleEdit(int side)
{
    return side == 0 ? part<QLineEdit>("Edit1") : part<QLineEdit>("Edit2");
}

TUpDown *angleSpin(int side)
{
    return side == 0 ? part<TUpDown>("Lkakudo") : part<TUpDown>("Rkakudo");
}

// The casts give both branches of the conditional the same type, however LeftEye and RightEye are
// declared.
TEyeWindow *eyeWindow(int side)
{
    return side == 0 ? static_cast<TEyeWindow *>(LeftEye) : static_cast<TEyeWindow *>(RightEye);
}

// The eye window's shape is the outline it was last given.
QRegion shapeOf(const EyeOutline &outline)
{
    // With the winding rule, parts where the contour overlaps itself in the same direction stay
    // filled. The odd-even rule would cut holes there.
    return QRegion(QPolygon(QList<QPoint>(outline.points.begin(), outline.points.end())),
                   Qt::WindingFill);
}

// Reads the mask actually set on the window, for comparison with shapeOf(). A widget has a
// windowHandle() once its native window exists, so the run must have been started.
QRegion builtShape(int side)
{
    return eyeWindow(side)->windowHandle()->mask();
}

// Returns null when the spin has no button with that arrow, so callers check the result before
// clicking.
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
void answerColourDialog(std::optional<QColor> choice, QColor *shown, int attempts = 100)
{
    // Call this before the click that opens the dialog. The click does not return until the dialog
    // closes, so the answer has to be waiting in the event queue already. MainForm as context
    // drops the pending answer if the panel is destroyed first.
    QTimer::singleShot(0, MainForm, [=] {
        // The dialog is created when it is first needed.
        auto *dialog = MainForm->findChild<QColorDialog *>(QStringLiteral("ColD"));
        // Looks again on a later pass of the event loop while the dialog is not up yet. The count
        // bounds this, so a dialog that is never created ends in the failed check below and not in
        // endless reposting.
        if ((!dialog || !dialog->isVisible()) && attempts > 0) {
            answerColourDialog(choice, shown, attempts - 1);
            return;
        }
        QVERIFY(dialog);
        // Read before setCurrentColor() below, which would overwrite the opening colour. The
        // pointer is captured by value, so the caller's variable must live until the dialog has
        // closed. A local is enough, as the click blocks that long.
        if (shown)
            *shown = dialog->currentColor();
        // Either branch closes the dialog, which ends its modal loop and lets the blocked click in
        // the test return.
        if (choice) {
            dialog->setCurrentColor(*choice);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

} // namespace

// Each test drives the real widgets, found by object name through part(), and then compares three
// places that must agree: the controls, currentSettings() and the eye windows. Stored values have
// to be written before m_run->start(), as the panel is created and shown there.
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
    // Replaced for each test function and each data row, so no window or setting carries over from
    // one to the next.
    std::unique_ptr<PanelRun> m_run;
};

void TestPanelControls::init()
{
    // The run is prepared but not started, which leaves room for a test to call writeMainForm()
    // first.
    m_run = std::make_unique<PanelRun>();
    QVERIFY(m_run->isValid());
}

void TestPanelControls::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so the windows are gone before the next
    // init().
    m_run.reset();
}

void TestPanelControls::firstShowingWithNothingStored()
{
    m_run->start();
    QCOMPARE(m_run->createError, QString());

    // Random blinking is off on a first run, and with it the test button.
    QVERIFY(!part<QCheckBox>("CheckBox2")->isChecked());
    // The box, the setting, the timer and the test button are four separate views of the blink
    // switch, and each could fall out of step on its own.
    QVERIFY(!MainForm->currentSettings().mabataki);
    QVERIFY(!part<QTimer>("Timer2")->isActive());
    QVERIFY(!part<QToolButton>("SpeedButton4")->isEnabled());
    QVERIFY(part<QCheckBox>("CheckBox1")->isChecked());
    QVERIFY(part<QCheckBox>("LeftCheck")->isChecked());
    QVERIFY(part<QTimer>("Timer1")->isActive());

    // The width bar is limited by the screen's height as well, not by its width.
    QCOMPARE(part<QScrollBar>("ScrollBar1")->maximum(), screenHeight());
    QCOMPARE(part<QScrollBar>("ScrollBar2")->maximum(), screenHeight());
    QCOMPARE(part<QScrollBar>("ScrollBar1")->value(), 40);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), 30);
    QCOMPARE(MainForm->currentSettings().width, 40);
    QCOMPARE(MainForm->currentSettings().pupixh, 30);
    QVERIFY(part<QCheckBox>("tyrc")->isChecked());
    QCOMPARE(part<QLabel>("Label6")->text(), QStringLiteral("横×縦"));

    // The height handler resized the eye windows, and their outline decides the final size.
    QCOMPARE(LeftEye->height(), 31);
    // The literal 31 pins the height independently of eyeWindowSize(), which supplies the expected
    // value in the next two checks.
    QCOMPARE(RightEye->height(), 31);
    QCOMPARE(LeftEye->size(), eyeWindowSize(40, 30));
    QCOMPARE(RightEye->size(), eyeWindowSize(40, 30));
    QVERIFY(LeftEye->isVisible());
    QVERIFY(RightEye->isVisible());

    QVERIFY(part<QAction>("N1")->isEnabled());
    QVERIFY(!part<QAction>("N2")->isEnabled());
    QVERIFY(!MainForm->currentSettings().shut);
    QVERIFY(!trayIconShown());

    // The bars are linked with the height 10 below the width.
    part<QScrollBar>("ScrollBar1")->setValue(50);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), 40);
}

// The offset is height minus width, and the width starts at 40. In the first row a height of 60
// gives 20, so width 100 brings 120, and width 40 brings back 60.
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
    // Here the offset starts at 20, but width max - 5 would need max + 15. The height stops at
    // max, the offset shrinks to 5, and width 100 then gives 105 and not 120.
    QTest::newRow("height stops at the maximum and keeps the smaller offset")
        << 60 << max - 5 << max << 5 << 100 << 105;
    // The offset starts at 30 - 40 = -10. Width 10 would need height 0, which is raised to 5, so
    // the offset becomes -5 and width 40 gives 35.
    QTest::newRow("negative offset: height stops at the minimum 5")
        << 30 << 10 << 5 << -5 << 40 << 35;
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
    QVERIFY(part<QCheckBox>("tyrc")->isChecked());
    // Moving the height bar leaves the width at 40 even while the bars are linked. That is how
    // this line sets the starting offset.
    part<QScrollBar>("ScrollBar2")->setValue(startHeight);

    part<QScrollBar>("ScrollBar1")->setValue(width);
    QCOMPARE(part<QScrollBar>("ScrollBar1")->value(), width);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), height);
    QCOMPARE(MainForm->currentSettings().width, width);
    QCOMPARE(MainForm->currentSettings().pupixh, height);
    QCOMPARE(LeftEye->size(), eyeWindowSize(width, height));
    QCOMPARE(RightEye->size(), eyeWindowSize(width, height));

    // A clamped difference is not restored when the width comes back.
    part<QScrollBar>("ScrollBar1")->setValue(laterWidth);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), laterHeight);
    // This compares three columns of the row with each other and not the program's output. It
    // keeps the table consistent when rows are edited.
    QCOMPARE(laterHeight - laterWidth, offset);
    QCOMPARE(MainForm->currentSettings().pupixh, laterHeight);
    QCOMPARE(LeftEye->size(), eyeWindowSize(laterWidth, laterHeight));
    QCOMPARE(RightEye->size(), eyeWindowSize(laterWidth, laterHeight));
}

// Starts at 40 by 50, a difference of 10. After unlinking, width 100 leaves the height at 50, so
// linking again finds a difference of -50 and width 80 gives height 30. Had the old difference
// survived, the height would be 90.
void TestPanelControls::unlinkedWidthMovesAlone()
{
    m_run->start();
    part<QScrollBar>("ScrollBar2")->setValue(50);

    part<QCheckBox>("tyrc")->setChecked(false);
    // The caption follows the link: with the bars apart, it names the width alone.
    QCOMPARE(part<QLabel>("Label6")->text(), QStringLiteral("　横"));

    part<QScrollBar>("ScrollBar1")->setValue(100);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), 50);
    QCOMPARE(LeftEye->size(), eyeWindowSize(100, 50));

    // Linking again takes the difference as it now stands.
    part<QCheckBox>("tyrc")->setChecked(true);
    QCOMPARE(part<QLabel>("Label6")->text(), QStringLiteral("横×縦"));
    part<QScrollBar>("ScrollBar1")->setValue(80);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), 30);
}

// Expected values are computed from the screen height, so the rows fit different displays as long
// as the stored numbers lie above it.
void TestPanelControls::storedSizeAboveScreenHeight_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    const int max = screenHeight();
    QTest::newRow("width") << QByteArray("\"width\"=\"5000\"\n") << max << 30;
    QTest::newRow("height") << QByteArray("\"pupixh\"=\"5000\"\n") << 40 << max;
    // The stored sizes differ by 1000 but both are cut to max, so the difference in force must be
    // 0. The last check in the test relies on this: width max - 1 has to give height max - 1.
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

    QCOMPARE(part<QScrollBar>("ScrollBar1")->value(), width);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), height);
    // The settings must hold the limited sizes too, not the stored ones, or they would disagree
    // with the bars.
    QCOMPARE(MainForm->currentSettings().width, width);
    QCOMPARE(MainForm->currentSettings().pupixh, height);
    QCOMPARE(LeftEye->size(), eyeWindowSize(width, height));
    QCOMPARE(RightEye->size(), eyeWindowSize(width, height));

    // The bars stay linked at the difference the first showing found.
    part<QScrollBar>("ScrollBar1")->setValue(width - 1);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), height - 1);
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
        // The keys arrive one at a time: "6" is valid and moves the position to 6, then "60" is
        // above the limit of 45 and is ignored.
        QTest::addRow("%s: 60 keeps 6", name) << side << QStringLiteral("60") << 6;
        // A lone "-" is not a number, "-4" is valid and "-46" is below -45, so the position rests
        // at -4.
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
    // Starting from 10 and not 0 makes a position that was kept distinguishable from one that was
    // reset.
    angleSpin(side)->setPosition(10);
    QCOMPARE(angleEdit(side)->text(), QStringLiteral("10"));

    QLineEdit *edit = angleEdit(side);
    // With the old text selected, the first key replaces it, so "6" is read as 6 and not as 106.
    edit->selectAll();
    // keyClicks() with an empty string sends no key at all, so emptying the edit needs a real
    // Delete.
    if (typed.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, typed);

    // Invalid text stays in the edit as typed. The position alone falls back to the last valid
    // value.
    QCOMPARE(edit->text(), typed);
    QCOMPARE(angleSpin(side)->position(), angle);
    // The edit's change refreshed that eye at once with the position it holds.
    const EyeOutline expected = buildOutline(40, 30, angle);
    // 40 by 30 are the sizes of a run with nothing stored, so the angle is the one variable in the
    // outline.
    QCOMPARE(builtShape(side), shapeOf(expected));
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
        QTest::addRow("%s: from invalid text", name)
            << side << QStringLiteral("30x") << QStringLiteral("0");
    }
}

// A double click must bring the position, the text and the eye's shape back to angle 0 together,
// whether or not the text was a valid number.
void TestPanelControls::angleDoubleClickResets()
{
    QFETCH(int, side);
    QFETCH(QString, typed);
    QFETCH(QString, text);

    m_run->start();
    QLineEdit *edit = angleEdit(side);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // Makes sure the typed angle changed the shape first. Without this, the comparison after the
    // double click would also pass if typing had no effect on the eye.
    QVERIFY(builtShape(side) != shapeOf(buildOutline(40, 30, 0)));

    QTest::mouseDClick(edit, Qt::LeftButton);
    QCOMPARE(angleSpin(side)->position(), 0);
    QCOMPARE(edit->text(), text);
    QCOMPARE(builtShape(side), shapeOf(buildOutline(40, 30, 0)));
    QCOMPARE(eyeWindow(side)->size(), eyeWindowSize(40, 30, 0));
}

void TestPanelControls::angleStepsStopAtEnds_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("arrowButtons");
    // The sign gives the direction and the size gives the number of presses.
    QTest::addColumn<int>("steps"); // up when positive
    QTest::addColumn<int>("angle");

    for (int side : {0, 1}) {
        const char *name = side == 0 ? "left" : "right";
        QTest::addRow("%s: up 3 keys", name) << side << QStringLiteral("0") << false << 3 << 3;
        QTest::addRow("%s: down 1 key", name) << side << QStringLiteral("10") << false << -1 << 9;
        // Four presses from 43 go 44, 45, 45, 45. The surplus ones must neither pass the end nor
        // wrap round to -45.
        QTest::addRow("%s: up keys stop at 45", name)
            << side << QStringLiteral("43") << false << 4 << 45;
        QTest::addRow("%s: down keys stop at -45", name)
            << side << QStringLiteral("-44") << false << -3 << -45;
        // Typing "20a" leaves the position at 20, from the prefix. The step counts from there,
        // giving 21, and replaces the invalid text.
        QTest::addRow("%s: up key from invalid text", name)
            << side << QStringLiteral("20a") << false << 1 << 21;
        QTest::addRow("%s: up arrow stops at 45", name)
            << side << QStringLiteral("44") << true << 3 << 45;
        // Five clicks from -43 reach -45 on the second, and the other three change nothing.
        QTest::addRow("%s: down arrow stops at -45", name)
            << side << QStringLiteral("-43") << true << -5 << -45;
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

    // Looked up for the key rows too, although they do not click it, so a missing arrow fails
    // those rows as well.
    QToolButton *arrow = arrowButton(angleSpin(side), steps > 0 ? Qt::UpArrow : Qt::DownArrow);
    QVERIFY(arrow);
    for (int i = 0; i < std::abs(steps); ++i) {
        if (arrowButtons)
            QTest::mouseClick(arrow, Qt::LeftButton);
        else
            QTest::keyClick(edit, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    QCOMPARE(angleSpin(side)->position(), angle);
    // After a step the edit shows the plain number again, including in the row that began with
    // invalid text.
    QCOMPARE(edit->text(), QString::number(angle));
    QCOMPARE(builtShape(side), shapeOf(buildOutline(40, 30, angle)));
}

void TestPanelControls::colourButtons_data()
{
    // Counted from 1, so the arrays in the test are indexed with button - 1.
    QTest::addColumn<int>("button"); // 1 白目, 2 黒目, 3 まぶた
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
    QToolButton *buttons[] = {part<QToolButton>("SpeedButton1"), part<QToolButton>("SpeedButton2"),
                              part<QToolButton>("SpeedButton3")};
    // The captions tie the numbers in the data rows to the actual buttons. If two buttons were
    // swapped, the checks on the fields below would mislead.
    QCOMPARE(buttons[0]->text(), QStringLiteral("白目"));
    QCOMPARE(buttons[1]->text(), QStringLiteral("黒目"));
    QCOMPARE(buttons[2]->text(), QStringLiteral("まぶた"));

    const int before[] = {MainForm->currentSettings().shirome, MainForm->currentSettings().kurome,
                          MainForm->currentSettings().mabuta};
    // 16777215 is 0xFFFFFF, white. The other two start as 0, black.
    QCOMPARE(before[0], 16777215);
    QCOMPARE(before[1], 0);
    QCOMPARE(before[2], 0);

    // Red 0x12, green 0x34, blue 0x56: stored with red in the low byte.
    const QColor chosen(0x12, 0x34, 0x56);
    // Posted before the click, which blocks inside the dialog's loop until this answer closes it.
    answerColourDialog(confirm ? std::optional<QColor>(chosen) : std::nullopt, nullptr);
    QTest::mouseClick(buttons[button - 1], Qt::LeftButton);
    // The dialog is hidden after use and not deleted, so it can still be found as a child of
    // MainForm.
    QVERIFY(!MainForm->findChild<QColorDialog *>(QStringLiteral("ColD"))->isVisible());

    // Starts from the old values and changes one entry at most. Comparing all three fields
    // afterwards also catches a colour written to the wrong one. The confirmed value is 0x56 << 16
    // | 0x34 << 8 | 0x12 = 0x563412.
    int expected[] = {before[0], before[1], before[2]};
    if (confirm)
        expected[button - 1] = 0x563412;
    QCOMPARE(MainForm->currentSettings().shirome, expected[0]);
    QCOMPARE(MainForm->currentSettings().kurome, expected[1]);
    QCOMPARE(MainForm->currentSettings().mabuta, expected[2]);
}

// The three buttons share one dialog, and so one remembered colour. The steps build on each other:
// a cancel, a confirm, another cancel and another confirm, with the opening colour read each time.
void TestPanelControls::colourDialogOpensWithLastChosenColour()
{
    m_run->start();
    QColor shown;

    answerColourDialog(std::nullopt, &shown);
    part<QToolButton>("SpeedButton1")->click();
    // The dialog opens black although this button's field is white, so the field does not supply
    // the opening colour.
    QCOMPARE(shown, QColor(Qt::black));

    answerColourDialog(QColor(0xff, 0x80, 0x00), &shown);
    part<QToolButton>("SpeedButton2")->click();
    QCOMPARE(shown, QColor(Qt::black));
    // Red 0xff lands in the low byte and blue 0x00 in the high one, giving 0x0080ff.
    QCOMPARE(MainForm->currentSettings().kurome, 0x0080ff);

    // Not the field's colour (white), but the one last confirmed; a cancel keeps it.
    answerColourDialog(std::nullopt, &shown);
    part<QToolButton>("SpeedButton1")->click();
    QCOMPARE(shown, QColor(0xff, 0x80, 0x00));
    QCOMPARE(MainForm->currentSettings().shirome, 16777215);

    answerColourDialog(QColor(0x01, 0x02, 0x03), &shown);
    part<QToolButton>("SpeedButton3")->click();
    // Still the colour confirmed two openings ago: the cancel in between did not replace it.
    QCOMPARE(shown, QColor(0xff, 0x80, 0x00));
    QCOMPARE(MainForm->currentSettings().mabuta, 0x030201);
    // The remembered colour has moved on, but the field set earlier keeps its own value.
    QCOMPARE(MainForm->currentSettings().kurome, 0x0080ff);
}

void TestPanelControls::blinkTestFollowsBlinkSwitch_data()
{
    QTest::addColumn<bool>("stored"); // "mabataki" stored as "1" rather than ticked
    QTest::addColumn<bool>("blinking");

    QTest::newRow("瞬き off") << false << false;
    QTest::newRow("瞬き ticked") << false << true;
    // The box is checked as designed, so the showing changes nothing and the timer runs on.
    QTest::newRow("瞬き stored on") << true << true;
}

// Blinking can be switched on by a stored value or by ticking the box, and both ways must leave
// the setting, the timer and the test button in the same state.
void TestPanelControls::blinkTestFollowsBlinkSwitch()
{
    QFETCH(bool, stored);
    QFETCH(bool, blinking);

    // Has to come before start(), where the panel takes up its stored values.
    if (stored)
        QVERIFY(m_run->writeMainForm("\"mabataki\"=\"1\"\n"));
    m_run->start();
    if (blinking && !stored)
        clickCheckBox(part<QCheckBox>("CheckBox2"));
    QCOMPARE(part<QCheckBox>("CheckBox2")->isChecked(), blinking);
    QCOMPARE(MainForm->currentSettings().mabataki, blinking);
    QCOMPARE(part<QTimer>("Timer2")->isActive(), blinking);
    QCOMPARE(part<QToolButton>("SpeedButton4")->isEnabled(), blinking);
    // Switching blinking on starts no blink by itself, so a blink seen after the click below comes
    // from the button.
    QVERIFY(!frameLoop()->isBlinking());

    QTest::mouseClick(part<QToolButton>("SpeedButton4"), Qt::LeftButton);
    // In the "off" row the button is disabled, so the same click must start nothing.
    QCOMPARE(frameLoop()->isBlinking(), blinking);

    // Switching blinking off again stops the timer and the button.
    if (blinking) {
        // The blink just started may still be running here, so the checks cover the switch's own
        // effects and not isBlinking().
        clickCheckBox(part<QCheckBox>("CheckBox2"));
        QVERIFY(!part<QTimer>("Timer2")->isActive());
        QVERIFY(!part<QToolButton>("SpeedButton4")->isEnabled());
        QVERIFY(!MainForm->currentSettings().mabataki);
    }
}

// Creates the QApplication that the widgets need, then runs the tests with init() and cleanup()
// around each data row.
QTEST_MAIN(TestPanelControls)
#include "tst_panelcontrols.moc"
