// The least a Qt Widgets program does to show a window: one Japanese label.
// The start-up benchmark measures it beside pupix2 and xeyes.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("ピュピクス"));
    label.setWindowTitle(QStringLiteral("bare"));
    label.resize(120, 40);
    label.show();
    return application.exec();
}
