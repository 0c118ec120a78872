#pragma once

#include <QPixmap>
#include <QProxyStyle>

// The application's style: the desktop's own style (or the one -style or QT_STYLE_OVERRIDE
// names), drawing every widget as that style does, but without decoding a picture before it
// is shown. Left to itself Qt decodes the tool bar extension arrows when a menu bar is made and
// Fusion's group box frame at each paint, each time through an image reader that first asks
// every image format plugin about the file, which maps all of them into the process.
//
// - A menu bar's hidden overflow button is given its icon from the base style when it is first
//   shown, which is when the menu bar's menus first do not fit.
// - Over Fusion in Qt 6.4, a group box frame is drawn as Fusion draws it, from the same
//   picture, decoded when the program was built (tools/fusionpicture.cpp).
//
// Everything else goes to the base style unchanged.
class LazyImageStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Without a base style, the desktop's (as QProxyStyle makes it, honouring the override).
    explicit LazyImageStyle(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool drawsFusionGroupBoxFrame() const;
    void drawFusionGroupBoxFrame(const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const;

    // Fusion's group box picture, made at the first frame drawn.
    mutable QPixmap m_groupBoxFrame;
};
