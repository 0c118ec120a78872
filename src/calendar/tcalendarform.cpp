#include "calendar/tcalendarform.h"

#include "calendar/calendartableaccessible.h"
#include "calendar/tdrumclock.h"
#include "faces/japanesefaces.h"
#include "settings/settingskeypath.h"
#include "settings/settingsstore.h"
#include "widgets/errorreport.h"
#include "widgets/keyboarduse.h"
#include "widgets/windowplace.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QSpinBox>
#include <QTableView>

TCalendarForm *CalendarForm = nullptr;

namespace {
// The calendar keeps its place beside the program's own key, not inside it.
constexpr const char *kSection = "Calendar";
constexpr QPoint kDesignedPlace(216, 109);

// The calendar's own header reads "12月 2026"; Japanese writes the year first,
// with 年 after it. The year button goes before the month button, keeping the
// place the year's spin box takes while it is edited between them.
void putYearFirst(QCalendarWidget *calendar)
{
    auto *month = calendar->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_monthbutton"));
    auto *year = calendar->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    auto *layout = bar ? qobject_cast<QBoxLayout *>(bar->layout()) : nullptr;
    if (!month || !year || !layout)
        return;
    const int monthAt = layout->indexOf(month);
    if (monthAt < 0 || layout->indexOf(year) < monthAt)
        return;
    layout->removeWidget(year);
    layout->insertWidget(monthAt, year);
    // Read as one: "2026年12月", not two words; the arrows keep their stretches.
    layout->setSpacing(0);
}
// The arrows that turn the page carry icons only, the grid no caption; a screen
// reader reads these names.
void nameMonthArrows(QCalendarWidget *calendar)
{
    const std::pair<const char *, QString> arrows[] = {
        {"qt_calendar_prevmonth", QStringLiteral("前の月")},
        {"qt_calendar_nextmonth", QStringLiteral("次の月")},
    };
    for (const auto &[objectName, name] : arrows) {
        if (auto *arrow = calendar->findChild<QAbstractButton *>(QLatin1String(objectName)))
            arrow->setAccessibleName(name);
    }
    if (auto *yearEdit = calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit")))
        yearEdit->setAccessibleName(QStringLiteral("年"));
    // The calendar's one stop for the keyboard is its grid of days.
    if (auto *grid = calendar->findChild<QTableView *>())
        grid->setAccessibleName(QStringLiteral("日付"));
}
} // namespace

TCalendarForm::TCalendarForm()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
{
    setFont(windowFont(kWindowFace, 12));
    CalendarTableAccessible::install();
    setupUi(this);
    prepareCalendar();
    connect(dxfClock1, &TDrumClock::hourChanged, this, &TCalendarForm::dxfClock1HourChange);
    showFocusFromTheStart(this);

    // Places are those of the client area, as for the control panel, so a
    // window frame cannot shift the calendar from one run to the next.
    setGeometry(QRect(kDesignedPlace, size().expandedTo(minimumSizeHint())));
}

TCalendarForm::~TCalendarForm()
{
    // The year's spin box reports losing the focus while the children are deleted, when this
    // form is no longer whole: its signals stop reaching the form first.
    MonthCalendar->disconnect(this);
    if (auto *yearEdit =
            MonthCalendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit")))
        yearEdit->disconnect(this);
}

void TCalendarForm::prepareCalendar()
{
    putYearFirst(MonthCalendar);
    nameMonthArrows(MonthCalendar);
    // The calendar writes the year's number anew whenever the page turns or the
    // year is typed; each time 年 is put after it.
    connect(MonthCalendar, &QCalendarWidget::currentPageChanged, this,
            &TCalendarForm::showYearInJapanese);
    if (auto *yearEdit =
            MonthCalendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit")))
        connect(yearEdit, &QSpinBox::editingFinished, this, &TCalendarForm::showYearInJapanese);
    showYearInJapanese();
}

void TCalendarForm::FormCreate()
{
    QPoint place = geometry().topLeft();
    const auto apply = [&] {
        setGeometry(onScreenWindowPlace(place, size(), kDesignedPlace));
        MonthCalendar->setSelectedDate(dxfClock1->currentTime().date());
    };
    try {
        auto store = openSettingsStore(kCalendarKeyPath, m_seen);
        place.setY(store->readInteger(kSection, "Top", place.y()));
        place.setX(store->readInteger(kSection, "Left", place.x()));
    } catch (...) {
        apply();
        throw;
    }
    apply();
}

void TCalendarForm::FormCloseQuery()
{
    auto store = openSettingsStore(kCalendarKeyPath, m_seen);
    store->writeInteger(kSection, "Top", geometry().top());
    store->writeInteger(kSection, "Left", geometry().left());
    store->close();
}

void TCalendarForm::closeEvent(QCloseEvent *event)
{
    // Closing is never refused; the window is only hidden. A failed save
    // reaches the error box and the window goes all the same.
    event->accept();
    reportingErrors([this] { FormCloseQuery(); });
}

void TCalendarForm::showYearInJapanese()
{
    if (auto *year =
            MonthCalendar->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_yearbutton")))
        year->setText(QStringLiteral("%1年").arg(MonthCalendar->yearShown()));
}

void TCalendarForm::dxfClock1HourChange(const QDateTime &, const QDateTime &)
{
    // The selection stays on the day it was opened at; only the view is redrawn.
    MonthCalendar->repaint();
}
