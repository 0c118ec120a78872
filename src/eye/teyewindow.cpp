#include "teyewindow.h"

#include "raster.h"
#include "settingskeypath.h"
#include "settingsstore.h"
#include "windowplace.h"
#include "x11windowhints.h"

#include <QBackingStore>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QStyleHints>
#include <QWindow>
#include <cstring>

TEyeWindow::TEyeWindow(const Traits &traits)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_traits(traits),
      m_drag(QGuiApplication::styleHints()->startDragDistance())
{
    keepOffTaskbar(this);
    // An eye appearing leaves the keyboard where it is: at start, with the panel.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString::fromLatin1(traits.caption));
    setAttribute(Qt::WA_OpaquePaintEvent);
    move(traits.designedPlace);
    resize(traits.designedSize);
}

void TEyeWindow::FormCreate()
{
    EyePlaceSettings place{x(), y(), width(), height()};
    const auto applyPlace = [&] {
        const QRect stored(place.left, place.top, place.width, place.height);
        setGeometry(visibleWindowPlace(stored, m_traits.designedPlace));
    };
    try {
        auto store = openSettingsStore(kSettingsKeyPath);
        loadEyePlace(*store, m_traits.side, place);
    } catch (...) {
        applyPlace();
        throw;
    }
    applyPlace();
}

void TEyeWindow::setShape(const EyeShape &shape)
{
    const EyeOutline outline = buildOutline(shape);
    // A fixed size, so that no window manager keeps the window at an older size.
    setFixedSize(outline.windowSize());
    if (outline != m_outline || m_background.isNull()) {
        m_outline = outline;
        const QPolygon polygon(QList<QPoint>(outline.points.begin(), outline.points.end()));
        // The shape goes to the native window only: a widget mask would make every
        // repaint reach the X server as one image request per row of the shape.
        if (!windowHandle())
            create();
        windowHandle()->setMask(QRegion(polygon, Qt::WindingFill));

        m_background = QImage(outline.windowSize(), QImage::Format_RGB32);
        m_background.fill(palette().color(QPalette::Window));
        drawOutline(m_background, outline, 2, Qt::white);
    }
    repaint();
}

bool TEyeWindow::showFrame(const QImage &frame)
{
    if (frame == m_frame)
        return false;
    // A frame of another size leaves other pixels uncovered: the whole window repaints.
    const bool sameSize = frame.size() == m_frame.size();
    m_frame = frame;
    if (!sameSize || !putFrameOnScreen())
        update();
    return true;
}

namespace {
bool takesRgb32Rows(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}
} // namespace

// The frame reaches the screen as one image request, skipping the repaint and
// flush of a whole window; the backing store, which only exposures show again,
// takes it when one comes.
bool TEyeWindow::putFrameOnScreen()
{
    QBackingStore *store = backingStore();
    if (!store || !m_output.canPut(m_frame))
        return false;
    if (m_exposeWatch != windowHandle()) {
        m_exposeWatch = windowHandle();
        m_exposeWatch->installEventFilter(this);
    }
    m_output.put(m_frame);
    m_storeBehind = true;
    return true;
}

void TEyeWindow::catchUpBackingStore()
{
    QBackingStore *store = backingStore();
    if (!m_storeBehind || !store)
        return;
    m_storeBehind = false;
    const QRect area = rect().intersected(m_frame.rect());
    store->beginPaint(area);
    QPaintDevice *device = store->paintDevice();
    auto *image = device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    if (image && takesRgb32Rows(image->format()) && m_frame.format() == QImage::Format_RGB32 &&
        image->devicePixelRatio() == 1.0) {
        // Opaque 0xffRRGGBB words read alike in all three formats: rows are copied as they are.
        uchar *bits = image->bits();
        const qsizetype rowBytes = area.width() * 4;
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(bits + y * image->bytesPerLine(), m_frame.constScanLine(y), rowBytes);
    } else {
        QPainter painter(device);
        painter.setClipRect(area);
        painter.drawImage(0, 0, m_frame);
    }
    store->endPaint();
}

bool TEyeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Before the toolkit shows the exposed part from the backing store.
    if (watched == m_exposeWatch && event->type() == QEvent::Expose)
        catchUpBackingStore();
    return QWidget::eventFilter(watched, event);
}

void TEyeWindow::setVisible(bool visible)
{
    if (!visible && isVisible())
        FormHide();
    QWidget::setVisible(visible);
}

void TEyeWindow::paintEvent(QPaintEvent *)
{
    // A repaint draws the latest frame whole.
    m_storeBehind = false;
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
    painter.drawImage(0, 0, m_frame);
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
    emit doubleClicked();
}

void TEyeWindow::contextMenuEvent(QContextMenuEvent *event)
{
    emit menuRequested(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0))
                                                                      : event->globalPos());
}

void TEyeWindow::FormHide()
{
    auto store = openSettingsStore(kSettingsKeyPath);
    saveEyePlace(*store, m_traits.side, {x(), y(), width(), height()});
    store->close();
}
