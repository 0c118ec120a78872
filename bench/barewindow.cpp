// The least a Qt Widgets program does to show a window: one Japanese label.
// The start-up benchmark measures it beside pupix2 and xeyes. With --menu its
// context menu holds the popup menu's items (the menu benchmark opens it).
#include "baremenuitems.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>

namespace {
class BareLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QMenu *menu = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (menu)
            menu->exec(event->globalPos());
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    BareLabel label(QStringLiteral("ピュピクス"));
    label.setWindowTitle(QStringLiteral("bare"));
    label.resize(120, 40);
    QMenu menu;
    if (QCoreApplication::arguments().contains(QStringLiteral("--menu"))) {
        addBareItems(menu);
        label.menu = &menu;
    }
    label.show();
    return application.exec();
}
