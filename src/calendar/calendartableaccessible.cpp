/*
 * Presents the calendar widget's grid to assistive tools as a table with column headers. Children
 * are numbered row by row with the weekday row included, while the table interface counts rows
 * from the first row of days, so conversions between the two add or subtract one. Cells are made
 * when first asked for, registered with QAccessible and remembered by id until the table goes. A
 * cell keeps only its view and position and asks the model afresh at each query.
 */
#include "calendar/calendartableaccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QWindow>

namespace {
// One cell of the grid: a weekday header in the first row, a day below it.
class CalendarCell : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    CalendarCell(QTableView *view, int gridRow, int column)
        : m_view(view), m_row(gridRow), m_column(column)
    {
    }

    // The view pointer turns null when the view is destroyed; the queries that go through index()
    // need this to hold.
    bool isValid() const override { return !m_view.isNull() && m_view->model(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return {};
        return index().data(Qt::DisplayRole).toString();
    }

    QRect rect() const override
    {
        // visualRect() answers in viewport coordinates, so the mapping to the screen starts from
        // the viewport, not from the view.
        const QRect box = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(box.topLeft()), box.size());
    }

    QAccessible::Role role() const override
    {
        return m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A header reports neither selection nor focus, whatever the view says of its index.
        if (m_row == 0)
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = m_view->hasFocus() && m_view->currentIndex() == index();
        state.disabled = !(index().flags() & Qt::ItemIsEnabled);
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Headers do not offer the cell interface: in the table's counting their row would be -1.
        if (type == QAccessible::TableCellInterface && m_row > 0)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        return m_view->selectionModel() && m_view->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *grid = parent();
        // The header row comes first among the grid's children, so a header's child number is
        // simply its column.
        return {grid ? grid->child(m_column) : nullptr};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QModelIndex index() const { return m_view->model()->index(m_row, m_column); }

    QPointer<QTableView> m_view;
    const int m_row;
    const int m_column;
};
} // namespace

CalendarTableAccessible::CalendarTableAccessible(QTableView *view)
    : QAccessibleWidget(view, QAccessible::Table)
{
}

CalendarTableAccessible::~CalendarTableAccessible()
{
    // Registration handed the cells to QAccessible, so they are deleted through their ids rather
    // than directly.
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

void CalendarTableAccessible::install()
{
    // The static's initializer runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString &className, QObject *object) -> QAccessibleInterface * {
                // The calendar widget's grid is a table view of a class of its own.
                auto *view = qobject_cast<QTableView *>(object);
                // A null answer lets QAccessible go on to the other factories, which leaves every
                // other class of object as it was.
                if (!view || className != QLatin1String("QCalendarView"))
                    return nullptr;
                return new CalendarTableAccessible(view);
            });
        return true;
    }();
    Q_UNUSED(installed);
}

QTableView *CalendarTableAccessible::view() const
{
    return static_cast<QTableView *>(widget());
}

void *CalendarTableAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int CalendarTableAccessible::gridColumns() const
{
    return view()->model() ? view()->model()->columnCount() : 0;
}

int CalendarTableAccessible::childCount() const
{
    // Counts the header row too: 7 rows of 8 columns make 56 children.
    return view()->model() ? view()->model()->rowCount() * gridColumns() : 0;
}

QAccessibleInterface *CalendarTableAccessible::child(int index) const
{
    // Without a model the count is 0, so this also keeps the divisions below from dividing by
    // zero.
    if (index < 0 || index >= childCount())
        return nullptr;
    // An unknown index yields id 0, which stands for no interface. A known one gives back the same
    // cell, which indexOfChild() relies on.
    if (const QAccessible::Id id = m_cells.value(index))
        return QAccessible::accessibleInterface(id);
    // With 8 columns, child 19 is grid row 2, column 3.
    auto *cell = new CalendarCell(view(), index / gridColumns(), index % gridColumns());
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(cell);
    m_cells.insert(index, id);
    return cell;
}

int CalendarTableAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    // Searches the map backwards from id to index; an interface that child() did not make gives
    // -1.
    return m_cells.key(id, -1);
}

QAccessibleInterface *CalendarTableAccessible::childAt(int x, int y) const
{
    // The point arrives in screen coordinates. One that hits no cell gives an invalid index and so
    // no child.
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row() * gridColumns() + index.column()) : nullptr;
}

QAccessibleInterface *CalendarTableAccessible::cellAt(int row, int column) const
{
    // Skips the header row: with 8 columns, row 0 and column 3 give child 11, in grid row 1.
    return child((row + 1) * gridColumns() + column);
}

QString CalendarTableAccessible::columnDescription(int column) const
{
    QAccessibleInterface *header = child(column);
    return header ? header->text(QAccessible::Name) : QString();
}

int CalendarTableAccessible::columnCount() const
{
    return gridColumns();
}

int CalendarTableAccessible::rowCount() const
{
    // Leaves out the header row, in step with cellAt() and the cells' rowIndex().
    return view()->model() ? view()->model()->rowCount() - 1 : 0;
}

int CalendarTableAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> CalendarTableAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    if (!view()->selectionModel())
        return cells;
    for (const QModelIndex &index : view()->selectionModel()->selectedIndexes()) {
        // The selection may hold indexes of the header row; those are not cells of the table and
        // are left out of the count as well.
        if (index.row() > 0)
            cells.append(child(index.row() * gridColumns() + index.column()));
    }
    return cells;
}
