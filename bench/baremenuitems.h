#pragma once

// The popup menu's items and nothing else: captions, the disabled item, the extras
// submenu and the two check items, as a bare Qt menu to measure the popup menu beside.

#include <QMenu>

inline void addBareItems(QMenu &menu)
{
    for (const char *caption :
         {"ヘルプ ( &H )", "コントロールパネル ( &C )", "目を閉じる", "目を開く"})
        menu.addAction(QString::fromUtf8(caption));
    menu.actions().last()->setEnabled(false);
    QMenu *extras = menu.addMenu(QStringLiteral("おまけ(&O)"));
    for (const char *caption :
         {"フォントビューワ(&F)", "電卓(&C)", "メモ帳(&M)", "カレンダー(&D)", "エクスプローラ(&E)"})
        extras->addAction(QString::fromUtf8(caption));
    for (const char *caption : {"いつも手前に表示(&T)", "居眠り(&Z)"})
        menu.addAction(QString::fromUtf8(caption))->setCheckable(true);
    menu.addAction(QStringLiteral("終了 ( &X )"));
}
