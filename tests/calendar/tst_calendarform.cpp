// The calendar window: where it opens and where it keeps its place in the
// settings file, and the month calendar across a change of the hour.
#include "calendar/tcalendarform.h"
#include "calendar/tdrumclock.h"
#include "settings/filesettingsstore.h"
#include "support/configfolder.h"
#include "widgets/errorreport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <climits>
#include <optional>

namespace {
// QPoint takes left before top, while the store texts below list Top first, so the numbers look
// swapped between a row's text and its expected point.
const QPoint kDesignedPlace(216, 109);

// A private settings folder for one test, so the real user's file is never touched.
class StoreFolder : public ConfigFolder
{
public:
    // Adds the header line, so callers give just the key sections and their values.
    bool write(const QByteArray &body) const
    {
        return writeStore("Windows Registry Editor Version 5.00\n\n" + body);
    }

    QByteArray text() const { return storeText(); }

    // Reads the file through a new store under the given key path, so a test can also show that a
    // value is absent from a neighbouring key. A missing file and a missing value both give
    // nullopt.
    std::optional<int> stored(const char *keyPath, const char *section, const char *name) const
    {
        if (!QFileInfo::exists(storeFile()))
            return std::nullopt;
        FileSettingsStore store(QFile::encodeName(storeFile()).toStdString(), keyPath);
        // The default doubles as the mark for "not there", so it has to be a number that no test
        // stores.
        const int missing = INT_MIN + 7;
        const int value = store.readInteger(section, name, missing);
        return value == missing ? std::nullopt : std::optional<int>(value);
    }
};

QDateTime at(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

} // namespace

// Each test declares its folder before its form: FormCreate reads the place from the settings
// file, and the folder then outlives the form. A test that needs a certain date sets the clock's
// time source before FormCreate, because that is when the calendar takes its day.
class TestCalendarForm : public QObject
{
    Q_OBJECT

private slots:
    void captionAndClockHeight();

    void placeRead_data();
    void placeRead();
    void nonTextPlaceStopsTheLoadAtThatValue();

    void userCloseSavesPlaceBesideProgramKey();
    void hidingOrEndingWhileOpenSavesNothing();
    void failingSaveIsReportedAndTheWindowGoes();

    void opensAtToday();
    void headerReadsYearThenMonth();
    void screenReaderReadsWeekdaysDaysAndTime();
    void hourChangeKeepsTheSelection_data();
    void hourChangeKeepsTheSelection();
};

void TestCalendarForm::captionAndClockHeight()
{
    StoreFolder folder;
    TCalendarForm form;
    form.FormCreate();
    QCOMPARE(form.windowTitle(), QStringLiteral("カレンダー"));
    // FormCreate prepares the window without showing it. The layout is measured only after show,
    // when the child widgets have their final sizes.
    QVERIFY(!form.isVisible());
    form.show();
    auto *clock = form.findChild<TDrumClock *>(QStringLiteral("dxfClock1"));
    auto *calendar = form.findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar"));
    QVERIFY(clock && calendar);
    QCOMPARE(clock->height(), 41);
    // The clock lies under the calendar, across the window's whole width.
    QVERIFY(clock->mapTo(&form, QPoint(0, 0)).y() >=
            calendar->mapTo(&form, QPoint(0, 0)).y() + calendar->height());
    QCOMPARE(clock->width(), form.width());
    // The point just below the clock's last row maps to the form's full height, so no gap remains
    // under the clock.
    QCOMPARE(clock->mapTo(&form, QPoint(0, clock->height())).y(), form.height());
}

void TestCalendarForm::placeRead_data()
{
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<QPoint>("place");

    QTest::newRow("first run: empty store") << QByteArray() << kDesignedPlace;
    QTest::newRow("stored under Kavrel\\Calendar")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"300\"\n\"Left\"=\"400\"\n")
        << QPoint(400, 300);
    // Top and Left differ by one, so a mix-up of the two would still show.
    QTest::newRow("key, section and names in any case")
        << QByteArray("[HKEY_CURRENT_USER\\kavrel\\CALENDAR]\n\"top\"=\"5\"\n\"LEFT\"=\"6\"\n")
        << QPoint(6, 5);
    // The calendar's section lies directly under Kavrel, beside the program's own key and not
    // within it.
    QTest::newRow("a Calendar section inside Kavrel\\Pupix2 is not the calendar's")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\Calendar]\n\"Top\"=\"300\"\n"
                      "\"Left\"=\"400\"\n")
        << kDesignedPlace;
    // The blank after 12 spoils the number, whereas the blank before 40 in a later row does not.
    QTest::newRow("texts that are not whole integers give the designed place")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"abc\"\n\"Left\"=\"12 \"\n")
        << kDesignedPlace;
    QTest::newRow("empty texts give the designed place")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"\"\n\"Left\"=\"\"\n")
        << kDesignedPlace;
    // The dollar sign marks hexadecimal: $20 is 2 * 16 = 32, the expected top.
    QTest::newRow("leading blank and hexadecimal read by the integer rule")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"$20\"\n\"Left\"=\" 40\"\n")
        << QPoint(40, 32);
    // Each value falls back by itself: the stored left of 50 is kept beside the designed top of
    // 109.
    QTest::newRow("only one value stored")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Left\"=\"50\"\n")
        << QPoint(50, 109);
    QTest::newRow("wholly off every screen: the designed place")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"-5000\"\n"
                      "\"Left\"=\"30000\"\n")
        << kDesignedPlace;
    // In int arithmetic this left plus the window's width would wrap round to a negative number
    // and could seem to meet a screen.
    QTest::newRow("left at the integer limit: the designed place")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"20\"\n"
                      "\"Left\"=\"2147483647\"\n")
        << kDesignedPlace;
    QTest::newRow("top at the integer limit: the designed place")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"2147483647\"\n"
                      "\"Left\"=\"20\"\n")
        << kDesignedPlace;
    QTest::newRow("left and top at the lowest integer: the designed place")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"-2147483648\"\n"
                      "\"Left\"=\"-2147483648\"\n")
        << kDesignedPlace;
    // The window still meets the screen, so its stored place is kept at first and then moved 100
    // to the right, just far enough to lie inside. The top of 20 needs no change.
    QTest::newRow("partly off the screen: brought on")
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"20\"\n\"Left\"=\"-100\"\n")
        << QPoint(0, 20);
}

void TestCalendarForm::placeRead()
{
    QFETCH(QByteArray, store);
    QFETCH(QPoint, place);
    StoreFolder folder;
    // The empty row writes no store at all, which is what a first run finds.
    if (!store.isEmpty())
        QVERIFY(folder.write(store));

    TCalendarForm form;
    form.FormCreate();
    QCOMPARE(form.geometry().topLeft(), place);
    // Reading writes nothing.
    if (store.isEmpty())
        QVERIFY(!folder.text().contains("Calendar"));
}

// A load that fails halfway must still leave the window at a usable place: the exception leaves
// FormCreate, yet the values read up to then are applied.
void TestCalendarForm::nonTextPlaceStopsTheLoadAtThatValue()
{
    StoreFolder folder;
    // The dword is hexadecimal 64, that is 100, so a left of 100 would mean the number had been
    // converted instead of refused.
    QVERIFY(folder.write("[HKEY_CURRENT_USER\\Kavrel\\Calendar]\n\"Top\"=\"60\"\n"
                         "\"Left\"=dword:00000064\n"));
    TCalendarForm form;
    QVERIFY_THROWS_EXCEPTION(StoreError, form.FormCreate());
    // "Top" was read before the load stopped; "Left" keeps its designed value.
    QCOMPARE(form.geometry().topLeft(), QPoint(216, 60));
}

// Closing is the one way of leaving the window that stores its place. The test follows that place
// through the file, a second showing of the same form and a new form.
void TestCalendarForm::userCloseSavesPlaceBesideProgramKey()
{
    StoreFolder folder;
    TCalendarForm form;
    form.FormCreate();
    form.show();
    // Unequal steps, so that left and top stored the wrong way round would be noticed.
    form.move(form.pos() + QPoint(31, 17));
    // The stored place is that of the window's contents: geometry leaves out a frame, while pos,
    // used for the move, includes it.
    const QPoint place = form.geometry().topLeft();

    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QCOMPARE(folder.stored("Kavrel", "Calendar", "Left"), place.x());
    QCOMPARE(folder.stored("Kavrel", "Calendar", "Top"), place.y());
    // The same section name under the program's own key must stay unused.
    QCOMPARE(folder.stored("Kavrel\\Pupix2", "Calendar", "Left"), std::nullopt);
    QVERIFY2(folder.text().contains("[HKEY_CURRENT_USER\\Kavrel\\Calendar]"), folder.text());

    // Shown again in the same run, it is where it was left; the next run reads it there.
    form.show();
    QCOMPARE(form.geometry().topLeft(), place);
    // A second form in the same process plays the next run, since all it can know of the first one
    // is what the file holds.
    TCalendarForm next;
    next.FormCreate();
    QCOMPARE(next.geometry().topLeft(), place);
}

// Both other ways for the window to go are covered, hide and destruction. The window is moved
// before each, so a save by either would leave a value to find.
void TestCalendarForm::hidingOrEndingWhileOpenSavesNothing()
{
    StoreFolder folder;
    {
        TCalendarForm form;
        form.FormCreate();
        form.show();
        form.move(500, 400);
        form.hide();
        form.show();
        form.move(520, 410);
    } // destroyed while shown, as when the program ends
    QCOMPARE(folder.stored("Kavrel", "Calendar", "Left"), std::nullopt);
    QCOMPARE(folder.stored("Kavrel", "Calendar", "Top"), std::nullopt);
}

// The date comes from the clock's time source and not from the system, so the result does not
// depend on the day the test is run.
void TestCalendarForm::opensAtToday()
{
    StoreFolder folder;
    TCalendarForm form;
    auto *clock = form.findChild<TDrumClock *>(QStringLiteral("dxfClock1"));
    auto *calendar = form.findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar"));
    const QDateTime now = at(2031, 2, 14, 9, 30, 0);
    clock->setTimeSource([now] { return now; });
    form.FormCreate();
    QCOMPARE(calendar->selectedDate(), now.date());
    QCOMPARE(calendar->monthShown(), 2);
    QCOMPARE(calendar->yearShown(), 2031);
}

void TestCalendarForm::screenReaderReadsWeekdaysDaysAndTime()
{
    StoreFolder folder;
    TCalendarForm form;
    auto *clock = form.findChild<TDrumClock *>(QStringLiteral("dxfClock1"));
    clock->setTimeSource([] { return at(2026, 12, 16, 9, 30, 5); });
    form.FormCreate();
    auto *grid = form.findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar"))
                     ->findChild<QTableView *>();
    // The toolkit keeps and owns the interfaces it hands out, so they are not deleted here.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(reader && reader->tableInterface());
    QAccessibleTableInterface *table = reader->tableInterface();
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("日付"));
    QCOMPARE(table->columnCount(), 7);
    // Six weeks: the weekday header is not counted as a row, although its cells are children of
    // the table.
    QCOMPARE(table->rowCount(), 6);
    QStringList weekdays;
    for (int column = 0; column < table->columnCount(); ++column)
        weekdays << table->columnDescription(column);
    QCOMPARE(weekdays, QStringList({"日", "月", "火", "水", "木", "金", "土"}));
    // December 2026 begins on a Tuesday: the first week shows 1 in its third cell.
    QAccessibleInterface *first = table->cellAt(0, 2);
    QVERIFY(first && first->tableCellInterface());
    QCOMPARE(first->role(), QAccessible::Cell);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("1"));
    QCOMPARE(first->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
             QStringLiteral("火"));
    // Children are counted from the header row: its 7 cells come first, then cell 2 of the first
    // week, giving index 9.
    QCOMPARE(reader->indexOfChild(first), 7 + 2);
    // With the 1st in cell 2, the 16th is cell 17, and 17 = 2 * 7 + 3 gives row 2, column 3.
    QCOMPARE(table->selectedCells().value(0), table->cellAt(2, 3)); // the 16th, a Wednesday

    QAccessibleInterface *time = QAccessible::queryAccessibleInterface(clock);
    QVERIFY(time && time->textInterface());
    QCOMPARE(time->text(QAccessible::Name), QStringLiteral("時計"));
    // An end of -1 stands for the end of the text.
    QCOMPARE(time->textInterface()->text(0, -1), QStringLiteral("09:30:05"));
    // The end is exclusive: characters 3 and 4 of 09:30:05 are the minutes.
    QCOMPARE(time->textInterface()->text(3, 5), QStringLiteral("30"));
}

// Follows the header through each way the shown page can change: a month step, a year step and a
// year typed by the user. The year must stand before the month and keep its suffix after all of
// them.
void TestCalendarForm::headerReadsYearThenMonth()
{
    StoreFolder folder;
    TCalendarForm form;
    auto *clock = form.findChild<TDrumClock *>(QStringLiteral("dxfClock1"));
    auto *calendar = form.findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar"));
    clock->setTimeSource([] { return at(2026, 12, 16, 9, 30, 0); });
    form.FormCreate();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // These object names are internal to the toolkit's calendar widget, so the result is checked
    // before it is used.
    auto *year = calendar->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *month = calendar->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(year && month);
    // Read left to right, as the user reads it.
    const auto header = [&] {
        // The order is judged by where the buttons lie, not by their order in the widget tree.
        // With the month on the left the text gains a blank and reads month first, so the
        // comparisons below fail.
        return year->mapTo(&form, QPoint()).x() < month->mapTo(&form, QPoint()).x()
                   ? year->text() + month->text()
                   : month->text() + u' ' + year->text();
    };
    QCOMPARE(header(), QStringLiteral("2026年12月"));
    QVERIFY(!year->geometry().intersects(month->geometry()));

    // A step from December has to carry into the year, from 2026 to 2027.
    calendar->showNextMonth();
    QCOMPARE(header(), QStringLiteral("2027年1月"));
    // Only the year goes back; January stays.
    calendar->showPreviousYear();
    QCOMPARE(header(), QStringLiteral("2026年1月"));

    // The year typed into its box, the same one again: the header keeps 年.
    QTest::mouseClick(year, Qt::LeftButton);
    auto *edit = calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(edit && edit->isVisible());
    // Return without typing leaves the value as it was, so the suffix cannot depend on the year
    // having changed.
    QTest::keyClick(edit, Qt::Key_Return);
    // The year box takes the button's place while it is open, so the button's return shows that
    // the editing has ended.
    QTRY_VERIFY(year->isVisible());
    QCOMPARE(header(), QStringLiteral("2026年1月"));
    QTest::mouseClick(year, Qt::LeftButton);
    QTRY_VERIFY(edit->isVisible());
    // The typed digits must replace the old year and not be added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2030"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(year->isVisible());
    QCOMPARE(calendar->yearShown(), 2030);
    QCOMPARE(header(), QStringLiteral("2030年1月"));
}

void TestCalendarForm::hourChangeKeepsTheSelection_data()
{
    QTest::addColumn<QDateTime>("opened");
    QTest::addColumn<QDateTime>("later");
    // The two times are 300 ms apart, from 800 ms into the last second to 100 ms into the new
    // hour.
    QTest::newRow("set hour boundary")
        << at(2026, 6, 10, 10, 59, 59, 800) << at(2026, 6, 10, 11, 0, 0, 100);
    // The same short step changes the day, month and year as well, so a calendar that followed the
    // clock would turn its page.
    QTest::newRow("midnight into a new month and year")
        << at(2026, 12, 31, 23, 59, 59, 800) << at(2027, 1, 1, 0, 0, 0, 100);
}

void TestCalendarForm::hourChangeKeepsTheSelection()
{
    QFETCH(QDateTime, opened);
    QFETCH(QDateTime, later);
    StoreFolder folder;
    TCalendarForm form;
    auto *clock = form.findChild<TDrumClock *>(QStringLiteral("dxfClock1"));
    auto *calendar = form.findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar"));
    QDateTime now = opened;
    // Captured by reference, so assigning to now moves the clock's time.
    clock->setTimeSource([&now] { return now; });
    form.FormCreate();
    form.show();

    // Made after the form is created and shown, so signals from the opening are not counted.
    QSignalSpy spy(clock, &TDrumClock::hourChanged);
    now = later;
    // Called directly, so the test need not wait for the clock to read the time by itself.
    clock->readTime();
    QCOMPARE(spy.count(), 1);
    // The calendar stays on the day and month it was opened at.
    QCOMPARE(calendar->selectedDate(), opened.date());
    QCOMPARE(calendar->monthShown(), opened.date().month());
    QCOMPARE(calendar->yearShown(), opened.date().year());
}

// A save that fails must not keep the window open: the error goes to the reporter once and the
// close is still accepted.
void TestCalendarForm::failingSaveIsReportedAndTheWindowGoes()
{
    StoreFolder folder;
    TCalendarForm form;
    form.FormCreate();
    form.show();
    // The settings folder's path is taken by a regular file: nothing can be written.
    const QString kavrel = folder.path() + "/Kavrel";
    // Also true when there is no such folder, so it does not matter whether FormCreate made one.
    QVERIFY(QDir(kavrel).removeRecursively());
    {
        // The inner block closes the file again, leaving an ordinary file where the folder would
        // have to be.
        QFile blocker(kavrel);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QStringList reported;
    setErrorReporter(
        [&reported](const std::exception &error) { reported << QString::fromUtf8(error.what()); });

    QVERIFY(form.close());
    // The reporter refers to the local list, so it is taken out before the list goes, and ahead of
    // the checks that may leave early.
    setErrorReporter({});
    // Comparing the whole list also shows that the error was reported just once.
    QCOMPARE(reported, QStringList{QStringLiteral("キー Calendar の作成に失敗しました")});
    QVERIFY(!form.isVisible());
    // Removing succeeds for a file but not for a folder, so this also shows that the failed save
    // left the blocker as it was.
    QVERIFY(QFile::remove(kavrel));
}

QTEST_MAIN(TestCalendarForm)
#include "tst_calendarform.moc"
