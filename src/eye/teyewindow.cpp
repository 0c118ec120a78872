#include "teyewindow.h"

#include "raster.h"
#include "settingsstore.h"
#include "windowplace.h"
#include "x11windowhints.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QStyleHints>
#include <QWindow>

namespace {
// The eye windows spell the key in lower case; the store's names ignore case.
constexpr const char *kKeyPath = "kavrel\\Pupix2";
constexpr const char *kSizeSection = "LeftEye";
} // namespace

TEyeWindow::TEyeWindow(const Traits &traits, EyeHost *host)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_traits(traits), m_host(host),
      m_drag(QGuiApplication::styleHints()->startDragDistance())
{
    keepOffTaskbar(this);
    setWindowTitle(QString::fromLatin1(traits.caption));
    setAttribute(Qt::WA_OpaquePaintEvent);
    move(traits.designedPlace);
    resize(traits.designedSize);
}

void TEyeWindow::FormCreate()
{
    QRect place = geometry();
    const auto applyPlace = [&] { setGeometry(visibleWindowPlace(place, m_traits.designedPlace)); };
    try {
        auto store = openSettingsStore(kKeyPath);
        place.moveTop(store->readInteger(m_traits.section, "top", place.top()));
        place.moveLeft(store->readInteger(m_traits.section, m_traits.leftName, place.left()));
        place.setWidth(store->readInteger(kSizeSection, "width", place.width()));
        place.setHeight(store->readInteger(kSizeSection, "height", place.height()));
    } catch (...) {
        applyPlace();
        throw;
    }
    applyPlace();
}

void TEyeWindow::BuildOutline()
{
    const EyeHost::Shape shape = m_host->eyeShape(m_traits.side);
    const EyeOutline outline = buildOutline(shape.width, shape.height, shape.angle);
    m_host->outlineBuilt(m_traits.side, outline);

    // A fixed size, so that no window manager keeps the window at an older size.
    setFixedSize(outline.windowSize());
    if (outline != m_outline || m_background.isNull()) {
        m_outline = outline;
        const QPolygon polygon(QList<QPoint>(outline.points.begin(), outline.points.end()));
        setMask(QRegion(polygon, Qt::WindingFill));

        m_background = QImage(outline.windowSize(), QImage::Format_RGB32);
        m_background.fill(palette().color(QPalette::Window));
        drawOutline(m_background, outline, 2, Qt::white);
    }
}

void TEyeWindow::refresh()
{
    BuildOutline();
    repaint();
}

void TEyeWindow::showFrame(const QImage &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    update();
}

void TEyeWindow::setVisible(bool visible)
{
    if (!visible && isVisible())
        FormHide();
    QWidget::setVisible(visible);
}

void TEyeWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
    painter.drawImage(0, 0, m_frame);
}

void TEyeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    BuildOutline();
}

void TEyeWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        WMLButtonDown(event->globalPosition().toPoint());
}

void TEyeWindow::WMLButtonDown(const QPoint &globalPos)
{
    // The move starts once the pointer has left the press point (EyeDrag).
    m_drag.press(globalPos, pos());
}

void TEyeWindow::mouseMoveEvent(QMouseEvent *event)
{
    const bool held = event->buttons() & Qt::LeftButton;
    switch (m_drag.motion(event->globalPosition().toPoint(), held)) {
    case EyeDrag::Action::StartSystemMove:
        // The window catches up with the pointer, then the window manager runs
        // its move loop from this very pointer place; where it offers none, we
        // follow the pointer ourselves.
        switch (startWindowManagerMove(this, m_drag.moveTarget(), m_drag.pointer())) {
        case WindowManagerMove::Started:
            break;
        case WindowManagerMove::Refused:
            move(m_drag.moveTarget());
            m_drag.systemMoveRefused();
            break;
        case WindowManagerMove::ButtonUp:
            m_drag.release();
            break;
        }
        break;
    case EyeDrag::Action::Move:
        move(m_drag.moveTarget());
        break;
    case EyeDrag::Action::None:
        break;
    }
}

void TEyeWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_drag.release())
        cancelWindowManagerMove(this);
}

void TEyeWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FormDblClick();
}

void TEyeWindow::FormDblClick()
{
    m_drag.release();
    m_host->eyeDoubleClicked();
}

void TEyeWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = m_host->eyePopupMenu();
    if (!menu)
        return;
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0))
                                                                     : event->globalPos();
    menu->exec(at);
}

void TEyeWindow::FormHide()
{
    auto store = openSettingsStore(kKeyPath);
    store->writeInteger(m_traits.section, "top", y());
    store->writeInteger(m_traits.section, "left", x());
    if (m_traits.storesSize) {
        store->writeInteger(m_traits.section, "width", width());
        store->writeInteger(m_traits.section, "height", height());
    }
}
