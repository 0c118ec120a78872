// The eyes shown before the control panel exists: the same windows, places, shapes and
// first frame as the panel gives them once it has taken over, for the stored settings,
// in range or not (a paired right eye only moves, docked by the panel's tick); where only
// the panel can settle them, nothing is shown early.
#include "panel/storedeyes.h"
#include "pointer/pointersource.h"
#include "settings/settingskeypath.h"
#include "support/panelfixture.h"

#include <QImage>
#include <memory>

namespace {

class FixedPointer : public PointerSource
{
public:
    QPoint position() override { return {600, 500}; }
    bool reportsMotion() const override { return false; }
    void setMotionWatch(bool) override {}
};

struct EyeState
{
    bool visible = false;
    QRect geometry;
    QImage image;
};

EyeState stateOf(QWidget *eye)
{
    return {eye->isVisible(), eye->geometry(), eye->isVisible() ? eye->grab().toImage() : QImage()};
}

} // namespace

class TestStoredEyes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sameAsThePanelShows_data();
    void sameAsThePanelShows();

private:
    std::unique_ptr<PanelRun> m_run;
};

void TestStoredEyes::init()
{
    m_run = std::make_unique<PanelRun>();
    QVERIFY(m_run->isValid());
}

void TestStoredEyes::cleanup()
{
    m_run.reset();
}

void TestStoredEyes::sameAsThePanelShows_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("shownEarly");
    QTest::addColumn<bool>("paired");

    QTest::newRow("defaults") << QByteArray() << true << true;
    QTest::newRow("look, sizes and angles, unpaired")
        << QByteArray("\"shirome\"=\"255\"\n\"kurome\"=\"65280\"\n\"mabuta\"=\"16711680\"\n"
                      "\"rinkaku\"=\"7\"\n\"kuromeSize\"=\"150\"\n\"hiritu\"=\"60\"\n"
                      "\"width\"=\"80\"\n\"pupixh\"=\"50\"\n\"Lkakudo\"=\"20\"\n"
                      "\"Rkakudo\"=\"-30\"\n\"pea\"=\"0\"\n")
        << true << false;
    QTest::newRow("out of the controls' ranges")
        << QByteArray("\"kuromeSize\"=\"999\"\n\"hiritu\"=\"1\"\n\"rinkaku\"=\"0\"\n"
                      "\"Lkakudo\"=\"200\"\n\"Rkakudo\"=\"65546\"\n\"width\"=\"2\"\n"
                      "\"pupixh\"=\"3\"\n\"pea\"=\"0\"\n")
        << true << false;
    QTest::newRow("one eye") << QByteArray("\"MonoEye\"=\"0\"\n") << true << true;
    QTest::newRow("panel hidden") << QByteArray("\"vis\"=\"0\"\n") << true << true;
    QTest::newRow("eyes shut") << QByteArray("\"N1\"=\"1\"\n") << false << true;
    QTest::newRow("taller than the screen")
        << QByteArray("\"pupixh\"=\"" + QByteArray::number(screenHeight() + 1) + "\"\n") << false
        << true;
}

void TestStoredEyes::sameAsThePanelShows()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, shownEarly);
    QFETCH(bool, paired);
    QVERIFY(m_run->writeMainForm(stored));

    EyeState early[2];
    {
        PanelSettings settings;
        auto store = openSettingsStore(kSettingsKeyPath);
        loadPanelSettings(*store, settings);
        store.reset();
        TLeftEye left;
        left.FormCreate();
        TRightEye right;
        right.FormCreate();
        FixedPointer pointer;
        QCOMPARE(showEyesBeforePanel(&left, &right, settings, &pointer), shownEarly);
        if (!shownEarly) {
            QVERIFY(!left.isVisible() && !right.isVisible());
            return;
        }
        early[0] = stateOf(&left);
        early[1] = stateOf(&right);
        // The store as it was, whatever the eyes saved: the run below starts from it.
        QVERIFY(m_run->writeMainForm(stored));
    }

    m_run->start();
    FixedPointer pointer;
    MainForm->setPointerSource(&pointer);
    frameLoop()->Timer1Timer();
    frameLoop()->Timer1Timer();
    const EyeState late[2] = {stateOf(LeftEye), stateOf(RightEye)};
    m_run->stop();

    for (int side = 0; side < 2; ++side) {
        QCOMPARE(early[side].visible, late[side].visible);
        QCOMPARE(early[side].geometry.size(), late[side].geometry.size());
        // Docked, the right eye looks from another place.
        if (side == 1 && paired)
            continue;
        QCOMPARE(early[side].geometry.topLeft(), late[side].geometry.topLeft());
        QCOMPARE(early[side].image, late[side].image);
    }
}

QTEST_MAIN(TestStoredEyes)
#include "tst_storedeyes.moc"
