// The control panel's load at creation and its save at closing, against a
// settings file in a temporary folder.
#include "support/panelfixture.h"
#include "widgets/errorreport.h"
#include "widgets/tupdown.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <exception>
#include <functional>
#include <memory>

namespace {

// Like the program's error box, this keeps the text of each error a handler reports.
QStringList reportedErrors;

void recordErrors()
{
    setErrorReporter(
        [](const std::exception &error) { reportedErrors << QString::fromUtf8(error.what()); });
}

// Records the order in which the watched windows are hidden.
class HideRecorder : public QObject
{
public:
    void watch(QWidget *window, const QString &name)
    {
        m_names.insert(window, name);
        window->installEventFilter(this);
    }

    QStringList hidden;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            hidden << m_names.value(watched);
        return false;
    }

private:
    QHash<QObject *, QString> m_names;
};

// The seventeen values in the order the panel reads them: a stored value that
// differs from its default and lies inside its control's range, and the default.
struct StoredValue
{
    const char *name;
    int stored;
    int defaultValue;
};

const StoredValue panelValues[] = {
    {"vis", 0, 1},          {"shirome", 1, 16777215},
    {"kurome", 2, 0},       {"mabuta", 3, 0},
    {"mabataki", 1, 0},     {"pea", 0, 1},
    {"MonoEye", 0, 1},      {"top", 40, 146},
    {"kuromeSize", 5, 100}, {"hiritu", 66, 100},
    {"left", 70, 392},      {"width", 80, 40},
    {"pupixh", 90, 30},     {"Lkakudo", 10, 0},
    {"Rkakudo", 11, 0},     {"rinkaku", 12, 2},
    {"N1", 1, 0},
};

// What the panel holds for a stored value once it is shown.
int panelValue(const QByteArray &name)
{
    const QHash<QByteArray, std::function<int()>> values = {
        {"vis", [] { return int(MainForm->currentSettings().vis); }},
        {"shirome", [] { return MainForm->currentSettings().shirome; }},
        {"kurome", [] { return MainForm->currentSettings().kurome; }},
        {"mabuta", [] { return MainForm->currentSettings().mabuta; }},
        {"mabataki", [] { return int(MainForm->currentSettings().mabataki); }},
        {"pea", [] { return int(MainForm->currentSettings().pea); }},
        {"MonoEye", [] { return int(MainForm->currentSettings().monoEye); }},
        {"top", [] { return MainForm->geometry().top(); }},
        {"kuromeSize", [] { return part<QScrollBar>("kuromeSize")->value(); }},
        {"hiritu", [] { return part<QScrollBar>("ScrollBar3")->value(); }},
        {"left", [] { return MainForm->geometry().left(); }},
        {"width", [] { return MainForm->currentSettings().width; }},
        {"pupixh", [] { return MainForm->currentSettings().pupixh; }},
        {"Lkakudo", [] { return part<TUpDown>("Lkakudo")->position(); }},
        {"Rkakudo", [] { return part<TUpDown>("Rkakudo")->position(); }},
        {"rinkaku", [] { return part<QSlider>("rinkaku")->value(); }},
        {"N1", [] { return int(MainForm->currentSettings().shut); }},
    };
    return values.value(name, [] { return INT_MIN; })();
}

int controlPosition(const QString &name)
{
    if (name == "Lkakudo")
        return part<TUpDown>("Lkakudo")->position();
    if (name == "Rkakudo")
        return part<TUpDown>("Rkakudo")->position();
    if (name == "kuromeSize")
        return part<QScrollBar>("kuromeSize")->value();
    if (name == "hiritu")
        return part<QScrollBar>("ScrollBar3")->value();
    if (name == "rinkaku")
        return part<QSlider>("rinkaku")->value();
    return INT_MIN;
}

} // namespace

class TestPanelStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedPositionsClampedIntoControls_data();
    void storedPositionsClampedIntoControls();
    void nonTextValueStopsLoad_data();
    void nonTextValueStopsLoad();
    void closingSavesEverythingThenHidesEyes();
    void hiddenPanelKeepsItsPlace();
    void failingSaveStillEndsOnce();
    void failingEyeSaveEndsTheHandler_data();
    void failingEyeSaveEndsTheHandler();

private:
    std::unique_ptr<PanelRun> m_run;
};

void TestPanelStore::init()
{
    reportedErrors.clear();
    m_run = std::make_unique<PanelRun>();
    QVERIFY(m_run->isValid());
}

void TestPanelStore::cleanup()
{
    m_run.reset();
}

void TestPanelStore::storedPositionsClampedIntoControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    QTest::newRow("Lkakudo 90") << "Lkakudo"
                                << "90" << 45;
    QTest::newRow("Rkakudo -90") << "Rkakudo"
                                 << "-90" << -45;
    // The spin boxes take the low 16 bits as a signed position first.
    QTest::newRow("Lkakudo 65566 wraps to 30") << "Lkakudo"
                                               << "65566" << 30;
    QTest::newRow("Rkakudo -65506 wraps to 30") << "Rkakudo"
                                                << "-65506" << 30;
    QTest::newRow("Lkakudo 32813 wraps negative") << "Lkakudo"
                                                  << "32813" << -45;
    QTest::newRow("Rkakudo $FFFFFFF6 is -10") << "Rkakudo"
                                              << "$FFFFFFF6" << -10;
    QTest::newRow("kuromeSize -5") << "kuromeSize"
                                   << "-5" << 0;
    QTest::newRow("kuromeSize 301") << "kuromeSize"
                                    << "301" << 300;
    QTest::newRow("hiritu 10") << "hiritu"
                               << "10" << 25;
    QTest::newRow("hiritu 250") << "hiritu"
                                << "250" << 200;
    QTest::newRow("rinkaku 1") << "rinkaku"
                               << "1" << 2;
    QTest::newRow("rinkaku 100") << "rinkaku"
                                 << "100" << 50;
}

void TestPanelStore::storedPositionsClampedIntoControls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, position);

    QVERIFY(m_run->writeMainForm("\"" + name.toUtf8() + "\"=\"" + text.toUtf8() + "\"\n"));
    m_run->start();
    QCOMPARE(m_run->createError, QString());
    QCOMPARE(controlPosition(name), position);
    if (name == "Lkakudo")
        QCOMPARE(part<QLineEdit>("Edit1")->text(), QString::number(position));
    if (name == "Rkakudo")
        QCOMPARE(part<QLineEdit>("Edit2")->text(), QString::number(position));

    MainForm->FormCloseQuery();
    QCOMPARE(m_run->stored("MainForm", name.toUtf8().constData()), position);
}

void TestPanelStore::nonTextValueStopsLoad_data()
{
    QTest::addColumn<QByteArray>("broken");

    QTest::newRow("vis, the first") << QByteArray("vis");
    QTest::newRow("kuromeSize") << QByteArray("kuromeSize");
    QTest::newRow("width") << QByteArray("width");
    QTest::newRow("N1, the last") << QByteArray("N1");
}

void TestPanelStore::nonTextValueStopsLoad()
{
    QFETCH(QByteArray, broken);

    QByteArray values;
    for (const StoredValue &value : panelValues) {
        values += '"' + QByteArray(value.name) + "\"=";
        values += value.name == broken ? QByteArray("dword:00000001")
                                       : '"' + QByteArray::number(value.stored) + '"';
        values += '\n';
    }
    QVERIFY(m_run->writeMainForm(values));
    m_run->start();
    QCOMPARE(m_run->createError,
             QStringLiteral("'%1' のデータ型が不正です").arg(QString::fromUtf8(broken)));

    // The values read before the broken one are applied; it and all after it keep their defaults.
    bool reached = false;
    for (const StoredValue &value : panelValues) {
        reached = reached || value.name == broken;
        QVERIFY2(panelValue(value.name) == (reached ? value.defaultValue : value.stored),
                 value.name);
    }

    // The close writes the value as text again, and the next start loads without error.
    QSignalSpy accepted(MainForm, &TMainForm::closeAccepted);
    MainForm->close();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(reportedErrors, QStringList());
    const QByteArray text = m_run->storeText();
    QVERIFY2(text.contains("\"" + broken + "\"=\""), text.constData());
    QVERIFY2(!text.contains("dword"), text.constData());

    m_run->stop();
    m_run->start();
    QCOMPARE(m_run->createError, QString());
}

void TestPanelStore::closingSavesEverythingThenHidesEyes()
{
    // The colours come from the store, as the colour dialog's choices would have left them.
    QVERIFY(m_run->writeMainForm("\"shirome\"=\"1056816\"\n"
                                 "\"kurome\"=\"4214880\"\n"
                                 "\"mabuta\"=\"7372944\"\n"));
    m_run->start();
    part<QCheckBox>("CheckBox2")->setChecked(true);
    part<QCheckBox>("CheckBox1")->setChecked(false);
    // Closed and single-eyed, then both eyes shown again by hand.
    part<QAction>("N1")->trigger();
    part<QCheckBox>("LeftCheck")->setChecked(false);
    LeftEye->show();
    RightEye->show();
    MainForm->setGeometry(QRect(QPoint(123, 234), MainForm->size()));
    part<QScrollBar>("kuromeSize")->setValue(250);
    part<QScrollBar>("ScrollBar3")->setValue(33);
    part<QScrollBar>("ScrollBar1")->setValue(77);
    part<QCheckBox>("tyrc")->setChecked(false);
    part<QScrollBar>("ScrollBar2")->setValue(44);
    part<TUpDown>("Lkakudo")->setPosition(-20);
    part<TUpDown>("Rkakudo")->setPosition(45);
    part<QSlider>("rinkaku")->setValue(17);
    // The panel's place is saved as it was left, also while the panel is hidden.
    QTest::mouseClick(part<QPushButton>("Button1"), Qt::LeftButton);
    QVERIFY(!MainForm->isVisible());

    LeftEye->move(15, 25);
    RightEye->move(300, 35);
    const QRect left = LeftEye->geometry();
    const QPoint right = RightEye->pos();
    HideRecorder recorder;
    recorder.watch(LeftEye, "left");
    recorder.watch(RightEye, "right");

    // "終了" of the popup menu, as chosen on an eye window while the panel is hidden.
    QSignalSpy accepted(MainForm, &TMainForm::closeAccepted);
    part<QAction>("owari")->trigger();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(reportedErrors, QStringList());
    QCOMPARE(recorder.hidden, QStringList({"right", "left"}));

    const struct
    {
        const char *name;
        int value;
    } expected[] = {
        {"vis", 0},
        {"shirome", 0x102030},
        {"kurome", 0x405060},
        {"mabuta", 0x708090},
        {"mabataki", 1},
        {"pea", 0},
        {"MonoEye", 0},
        {"top", 234},
        {"kuromeSize", 250},
        {"hiritu", 33},
        {"left", 123},
        {"width", 77},
        {"pupixh", 44},
        {"Lkakudo", -20},
        {"Rkakudo", 45},
        {"rinkaku", 17},
        {"N1", 1},
    };
    for (const auto &value : expected)
        QVERIFY2(m_run->stored("MainForm", value.name) == value.value, value.name);
    // Every value is text: 17 of the panel and its 2 additions, 4 of the left eye, 2 of the right.
    const QByteArray text = m_run->storeText();
    QCOMPARE(text.count("\"=\""), 17 + 2 + 4 + 2);

    QCOMPARE(m_run->stored("LeftEye", "left"), left.x());
    QCOMPARE(m_run->stored("LeftEye", "top"), left.y());
    QCOMPARE(m_run->stored("LeftEye", "width"), left.width());
    QCOMPARE(m_run->stored("LeftEye", "height"), left.height());
    QCOMPARE(m_run->stored("RightEye", "left"), right.x());
    QCOMPARE(m_run->stored("RightEye", "top"), right.y());

    // The next start loads what was saved.
    m_run->stop();
    m_run->start();
    QCOMPARE(m_run->createError, QString());
    QCOMPARE(MainForm->currentSettings().shirome, 0x102030);
    QCOMPARE(part<QScrollBar>("ScrollBar1")->value(), 77);
    QCOMPARE(part<QScrollBar>("ScrollBar2")->value(), 44);
    QCOMPARE(part<TUpDown>("Lkakudo")->position(), -20);
    QCOMPARE(part<TUpDown>("Rkakudo")->position(), 45);
    QCOMPARE(MainForm->geometry().topLeft(), QPoint(123, 234));
    QVERIFY(!MainForm->currentSettings().vis);
    QCOMPARE(LeftEye->pos(), left.topLeft());
    QVERIFY(!LeftEye->isVisible());
}

void TestPanelStore::hiddenPanelKeepsItsPlace()
{
    QVERIFY(m_run->writeMainForm("\"left\"=\"123\"\n\"top\"=\"234\"\n"));
    m_run->start();
    QCOMPARE(MainForm->geometry().topLeft(), QPoint(123, 234));
    QTest::mouseClick(part<QPushButton>("Button1"), Qt::LeftButton);
    QVERIFY(!MainForm->isVisible());

    // A window manager puts the withdrawn window where its title bar stood.
    MainForm->setGeometry(QRect(QPoint(123, 197), MainForm->size()));
    QCOMPARE(MainForm->currentSettings().top, 234);
    QCOMPARE(MainForm->currentSettings().left, 123);

    // Shown again, from the menu as from the tray, it is where it was left.
    part<QAction>("cont")->trigger();
    QVERIFY(MainForm->isVisible());
    QCOMPARE(MainForm->geometry().topLeft(), QPoint(123, 234));
    // Moved while shown, that place is kept when hidden again.
    MainForm->setGeometry(QRect(QPoint(150, 260), MainForm->size()));
    QTest::mouseClick(part<QPushButton>("Button1"), Qt::LeftButton);
    MainForm->setGeometry(QRect(QPoint(150, 223), MainForm->size()));
    QCOMPARE(MainForm->currentSettings().top, 260);
    QCOMPARE(MainForm->currentSettings().left, 150);
}

void TestPanelStore::failingSaveStillEndsOnce()
{
    m_run->start();
    MainForm->FormCloseQuery();
    LeftEye->show();
    RightEye->show();
    const QByteArray saved = m_run->storeText();
    QVERIFY(!saved.isEmpty());

    // The settings folder's path is taken by a regular file: nothing can be written.
    const QString kavrel = m_run->folder() + "/Kavrel";
    QVERIFY(QDir(kavrel).removeRecursively());
    {
        QFile blocker(kavrel);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    QVERIFY_THROWS_EXCEPTION(StoreError, MainForm->FormCloseQuery());
    QVERIFY(LeftEye->isVisible());
    QVERIFY(RightEye->isVisible());

    // The close reports the error once and ends all the same; the query stopped at the failed
    // save, so the eye windows were not hidden and saved nothing.
    QSignalSpy failed(MainForm, &TMainForm::closeFailed);
    QSignalSpy accepted(MainForm, &TMainForm::closeAccepted);
    MainForm->close();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(), QStringLiteral("キー MainForm の作成に失敗しました"));
    QVERIFY(failed.first().at(1).toString().startsWith(kavrel + "/Pupix2.reg: "));
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(reportedErrors, QStringList());
    QVERIFY(LeftEye->isVisible());
    QVERIFY(RightEye->isVisible());

    // Asked again while the program ends (another "終了", a signal): no second query, no second
    // error.
    MainForm->close();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(QFile::remove(kavrel));
}

void TestPanelStore::failingEyeSaveEndsTheHandler_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("目を閉じる") << "N1";
    QTest::newRow("両目 off") << "LeftCheck";
    // As any connection to the window's hide slot would.
    QTest::newRow("right eye hidden as a widget") << "hide";
}

void TestPanelStore::failingEyeSaveEndsTheHandler()
{
    QFETCH(QString, how);
    m_run->start();
    QVERIFY(LeftEye->isVisible());
    QVERIFY(RightEye->isVisible());
    const QString kavrel = m_run->folder() + "/Kavrel";
    QVERIFY(QDir(kavrel).removeRecursively());
    {
        QFile blocker(kavrel);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    if (how == "N1")
        part<QAction>("N1")->trigger();
    else if (how == "LeftCheck")
        part<QCheckBox>("LeftCheck")->setChecked(false);
    else
        RightEye->hide();

    // The error is shown once; the right eye, hidden first, could not save its place and stays,
    // and the handler went no further: the left eye stays too, and nothing was marked closed.
    QCOMPARE(reportedErrors, QStringList{QStringLiteral("キー RightEye の作成に失敗しました")});
    QVERIFY(RightEye->isVisible());
    QVERIFY(LeftEye->isVisible());
    QCOMPARE(part<QAction>("N1")->isEnabled(), true);
    QCOMPARE(MainForm->currentSettings().shut, false);
    QCOMPARE(MainForm->currentSettings().monoEye, true);

    // Once the store can be written again, the same step goes through.
    QVERIFY(QFile::remove(kavrel));
    reportedErrors.clear();
    part<QAction>("N1")->trigger();
    QCOMPARE(reportedErrors, QStringList());
    QVERIFY(!RightEye->isVisible());
    QVERIFY(!LeftEye->isVisible());
    QCOMPARE(m_run->stored("RightEye", "left"), RightEye->x());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    recordErrors();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPanelStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panelstore.moc"
