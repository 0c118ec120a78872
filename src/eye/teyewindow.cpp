#include "eye/teyewindow.h"

#include "eye/eyescale.h"
#include "eye/raster.h"
#include "platform/windowhints.h"
#include "settings/settingskeypath.h"
#include "settings/settingsstore.h"
#include "widgets/errorreport.h"
#include "widgets/keyboarduse.h"
#include "widgets/windowplace.h"

#include <QBackingStore>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <QStyleHints>
#include <QTransform>
#include <QWindow>
#include <cstdlib>
#include <cstring>

TEyeWindow::TEyeWindow(const Traits &traits)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_traits(traits),
      m_drag(QGuiApplication::styleHints()->startDragDistance())
{
    keepOffTaskbar(this);
    // An eye appearing leaves the keyboard where it is: at start, with the panel.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString::fromLatin1(traits.caption));
    openContextMenusWithShiftF10(this);
    setAccessibleName(traits.side == EyeSide::Left ? QStringLiteral("左目")
                                                   : QStringLiteral("右目"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    move(traits.designedPlace);
    resize(traits.designedSize);
    // Placed by the server or a window manager, the window may stand elsewhere than the
    // toolkit was told: its place is asked of the server again.
    m_native.watchPlace([this] { m_deviceGeometry.reset(); });
}

void TEyeWindow::FormCreate()
{
    EyePlaceSettings place{x(), y(), width(), height()};
    const auto applyPlace = [&] {
        setGeometry(visibleWindowPlace(QPoint(place.left, place.top),
                                       QSize(place.width, place.height), m_traits.designedPlace));
    };
    try {
        auto store = openSettingsStore(kSettingsKeyPath, m_seen);
        loadEyePlace(*store, m_traits.section, place);
    } catch (...) {
        applyPlace();
        throw;
    }
    applyPlace();
}

void TEyeWindow::setShape(const EyeShape &shape)
{
    m_shape = shape;
    applyShape();
}

void TEyeWindow::followRatio(std::optional<qreal> ratio)
{
    if (ratio == m_followedRatio)
        return;
    m_followedRatio = ratio;
    if (m_shape)
        applyShape();
}

qreal TEyeWindow::outlineRatio() const
{
    // Only the native window can be given a device size the toolkit's logical pixels
    // cannot hold.
    return m_followedRatio && m_native.isAvailable() ? *m_followedRatio : devicePixelRatio();
}

// The outline is built at the ratio of the screen the window is on (or the one it is
// told to follow), so that a scaled screen shows the eye drawn in its own pixels, never
// a smaller one scaled up.
void TEyeWindow::applyShape()
{
    if (!windowHandle())
        create();
    watchScreen();
    const qreal ratio = outlineRatio();
    const qreal windowRatio = devicePixelRatio();
    const EyeOutline outline = buildOutline(deviceShape(*m_shape, ratio));
    // The device size the window has on a screen of the outline's ratio.
    const QSize deviceSize =
        deviceWindowSize(logicalWindowSize(outline.windowSize(), ratio), ratio);
    // A fixed size, so that no window manager keeps the window at an older size.
    const QSize smallest = logicalWindowSizeWithin(deviceSize, windowRatio);
    const QSize largest = logicalWindowSize(deviceSize, windowRatio);
    if (smallest == largest) {
        setFixedSize(largest);
        // Moved onto a screen of another ratio, the window keeps its old device size while
        // the toolkit takes that for the new logical one: the server is told the size itself.
        if (m_native.isAvailable() && isVisible() && m_native.geometry().size() != deviceSize) {
            m_native.resize(deviceSize);
            m_deviceGeometry.reset();
        }
    } else {
        // On a screen of another ratio than the outline's, no whole logical size is the
        // device size: the toolkit is given those on either side of it, and the window
        // manager the device size itself.
        setMinimumSize(smallest);
        setMaximumSize(largest);
        m_native.holdSize(deviceSize);
        m_deviceGeometry.reset();
    }
    if (outline != m_outline || ratio != m_ratio || windowRatio != m_windowRatio ||
        m_background.isNull()) {
        m_outline = outline;
        m_ratio = ratio;
        m_windowRatio = windowRatio;
        const QPolygon polygon(QList<QPoint>(outline.points.begin(), outline.points.end()));
        const QRegion shape(polygon, Qt::WindingFill);
        // The shape goes to the native window only: a widget mask would make every
        // repaint reach the X server as one image request per row of the shape.
        // A scaled window takes it in device pixels from the server itself: the
        // toolkit would scale it rect by rect and leave seams.
        if (!isScaled()) {
            windowHandle()->setMask(shape);
        } else if (!m_native.isAvailable()) {
            windowHandle()->setMask(
                QTransform::fromScale(1 / windowRatio, 1 / windowRatio).map(shape));
        } else {
            windowHandle()->setMask(QRegion());
            m_native.setShape(shape);
        }

        m_background = QImage(deviceSize, QImage::Format_RGB32);
        m_background.fill(palette().color(QPalette::Window));
        drawOutline(m_background, outline, deviceLength(2, ratio), Qt::white);
        emit outlineChanged();
    }
    repaint();
}

bool TEyeWindow::isScaled() const
{
    return m_ratio != 1.0 || m_windowRatio != 1.0;
}

void TEyeWindow::watchScreen()
{
    if (m_screenWatch == windowHandle())
        return;
    m_screenWatch = windowHandle();
    // Dragged onto a screen of another ratio, the eye is drawn again in that screen's
    // pixels, or its window is sized again for the ratio it follows.
    connect(m_screenWatch, &QWindow::screenChanged, this, [this] {
        if (m_shape && (outlineRatio() != m_ratio || devicePixelRatio() != m_windowRatio))
            applyShape();
    });
}

QRect TEyeWindow::deviceGeometry() const
{
    if (!m_native.isAvailable())
        return geometry();
    if (!m_deviceGeometry)
        m_deviceGeometry = m_native.geometry();
    return *m_deviceGeometry;
}

QPoint TEyeWindow::place() const
{
    if (!isVisible() || !m_native.isAvailable())
        return pos();
    const QScreen *on = screen();
    return logicalPlace(serverPlace(), on ? on->geometry().topLeft() : QPoint(),
                        devicePixelRatio());
}

QPoint TEyeWindow::serverPlace() const
{
    if (!isVisible() || !m_native.isAvailable())
        return pos();
    // Asked afresh: a drag and a save are rare, and must start from where the eye is seen.
    const QRect device = m_native.geometry();
    if (!device.isValid())
        return pos();
    m_deviceGeometry = device;
    return device.topLeft();
}

QPoint TEyeWindow::pointerPlace(const QMouseEvent *event) const
{
    const QPointF logical = event->globalPosition();
    const QScreen *under = QGuiApplication::screenAt(logical.toPoint());
    if (!under)
        under = screen();
    if (!m_native.isAvailable() || !under || under->devicePixelRatio() == 1.0)
        return logical.toPoint();
    // The toolkit divided the server's pixel by the ratio of the screen under it and
    // rounded: the server's own pixel is taken while it still lies under the event's place
    // (a server may answer with an older place, as XWayland does during a press).
    const qreal ratio = under->devicePixelRatio();
    const QPointF origin = under->geometry().topLeft();
    const QPoint scaled = (origin + (logical - origin) * ratio).toPoint();
    if (const std::optional<QPoint> pointer = m_native.pointer()) {
        const QPoint off = *pointer - scaled;
        if (std::abs(off.x()) < ratio && std::abs(off.y()) < ratio)
            return *pointer;
    }
    return scaled;
}

QPoint TEyeWindow::knownPlace() const
{
    if (!isVisible() || !m_deviceGeometry || !m_deviceGeometry->isValid())
        return pos();
    const QScreen *on = screen();
    return logicalPlace(m_deviceGeometry->topLeft(), on ? on->geometry().topLeft() : QPoint(),
                        devicePixelRatio());
}

void TEyeWindow::moveToDevicePlace(const QPoint &place)
{
    if (!m_native.isAvailable()) {
        move(place);
        return;
    }
    // The server's place, not the toolkit's: a move asked of a window manager that was
    // just starting can be lost, while the toolkit takes it as done.
    if (deviceGeometry().topLeft() == place)
        return;
    if (devicePixelRatio() == 1.0 && pos() != place)
        move(place);
    else
        m_native.move(place);
    m_deviceGeometry.reset();
}

QSize TEyeWindow::frameSize() const
{
    return !isScaled() || !m_shape ? size() : m_outline.windowSize();
}

bool TEyeWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        m_deviceGeometry.reset();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TEyeWindow::showFrame(const QImage &frame)
{
    if (frame == m_frame)
        return false;
    showFrame(frame, frame.rect());
    return true;
}

void TEyeWindow::showFrame(const QImage &frame, const QRegion &changed)
{
    // A frame of another size leaves other pixels uncovered: the whole window repaints.
    if (frame.size() != m_frame.size() || m_frame.format() != frame.format()) {
        m_frame = frame;
        update();
        return;
    }
    if (changed.isEmpty())
        return;
    if (changed.boundingRect() == frame.rect())
        m_frame = frame;
    else
        copyArea(m_frame, frame, changed);
    if (putFrameOnScreen(changed))
        return;
    // One rectangle: a clip of several costs the painter more than the pixels it saves.
    if (m_ratio == 1.0)
        update(changed.boundingRect());
    else
        update();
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
bool TEyeWindow::putFrameOnScreen(const QRegion &changed)
{
    QBackingStore *store = backingStore();
    if (!store || !m_output.canPut(m_frame))
        return false;
    if (m_exposeWatch != windowHandle()) {
        m_exposeWatch = windowHandle();
        m_exposeWatch->installEventFilter(this);
    }
    for (const QRect &rect : changed)
        m_output.put(m_frame, rect);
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
    copyToBackingStore(area, false);
    store->endPaint();
}

// Copies the frame (over the background, when asked) onto the backing store's
// image. The frame's pixels are device pixels: they go as they are, unscaled.
void TEyeWindow::copyToBackingStore(const QRect &area, bool withBackground)
{
    QPaintDevice *device = backingStore()->paintDevice();
    auto *image = device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    if (image && takesRgb32Rows(image->format()) && m_frame.format() == QImage::Format_RGB32 &&
        m_background.format() == QImage::Format_RGB32) {
        // Opaque 0xffRRGGBB words read alike in all three formats: rows are copied as they are.
        uchar *bits = image->bits();
        const auto copyRows = [&](const QImage &from, QRect rows) {
            rows &= from.rect() & image->rect();
            for (int y = rows.top(); y <= rows.bottom(); ++y)
                std::memcpy(bits + y * image->bytesPerLine() + rows.left() * 4,
                            from.constScanLine(y) + rows.left() * 4, rows.width() * 4);
        };
        const QRect deviceArea = isScaled() ? image->rect() : area;
        if (withBackground)
            copyRows(m_background, deviceArea);
        copyRows(m_frame, deviceArea);
    } else {
        // Told the store's ratio, the images are drawn one pixel for one device pixel.
        QPainter painter(device);
        painter.setClipRect(area);
        const auto draw = [&](QImage image) {
            image.setDevicePixelRatio(device->devicePixelRatio());
            painter.drawImage(0, 0, image);
        };
        if (withBackground)
            draw(m_background);
        draw(m_frame);
    }
}

bool TEyeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Before the toolkit shows the exposed part from the backing store.
    if (watched == m_exposeWatch && event->type() == QEvent::Expose)
        catchUpBackingStore();
    return QWidget::eventFilter(watched, event);
}

void TEyeWindow::hideSavingPlace()
{
    if (isVisible())
        FormHide();
    QWidget::setVisible(false);
}

void TEyeWindow::setVisible(bool visible)
{
    if (visible)
        QWidget::setVisible(true);
    else
        reportingErrors([this] { hideSavingPlace(); });
}

void TEyeWindow::paintEvent(QPaintEvent *)
{
    // A repaint draws the latest frame whole.
    m_storeBehind = false;
    if (!isScaled()) {
        QPainter painter(this);
        painter.drawImage(0, 0, m_background);
        painter.drawImage(0, 0, m_frame);
    } else if (backingStore()) {
        copyToBackingStore(rect(), true);
    }
}

void TEyeWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        WMLButtonDown(pointerPlace(event));
}

void TEyeWindow::WMLButtonDown(const QPoint &pointer)
{
    // The move starts once the pointer has left the press point (EyeDrag). The pointer
    // and the window are both measured in the server's pixels from press to release:
    // logical places round apart on a scaled screen and jump between screens.
    m_drag.press(pointer, serverPlace());
}

void TEyeWindow::mouseMoveEvent(QMouseEvent *event)
{
    const bool held = event->buttons() & Qt::LeftButton;
    switch (m_drag.motion(pointerPlace(event), held)) {
    case EyeDrag::Action::StartSystemMove:
        // The window catches up with the pointer, then the window manager runs
        // its move loop from this very pointer place; where it offers none, we
        // follow the pointer ourselves.
        switch (startWindowManagerMove(this, m_drag.pointer(),
                                       [this] { moveToDevicePlace(m_drag.moveTarget()); })) {
        case WindowManagerMove::Started:
            break;
        case WindowManagerMove::Refused:
            moveToDevicePlace(m_drag.moveTarget());
            m_drag.systemMoveRefused();
            break;
        case WindowManagerMove::ButtonUp:
            m_drag.release();
            break;
        }
        break;
    case EyeDrag::Action::Move:
        moveToDevicePlace(m_drag.moveTarget());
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
    auto store = openSettingsStore(kSettingsKeyPath, m_seen);
    const QPoint at = place();
    saveEyePlace(*store, m_traits.section, {at.x(), at.y(), width(), height()});
    store->close();
}
