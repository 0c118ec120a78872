#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class QTableView;

// The month calendar's grid as a screen reader meets it: a table whose column
// headers are the weekdays the grid shows in its first row (「日」 … 「土」), and
// whose cells are the days. The toolkit's own reading numbers the columns 1 to 7.
// The children are the grid's cells row by row, weekday row first, as the view
// counts them when it reports the focus moving.
class CalendarTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit CalendarTableAccessible(QTableView *view);
    ~CalendarTableAccessible() override;

    // Lets the accessibility layer build this interface for every month calendar's grid.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QAccessibleInterface *cellAt(int row, int column) const override;
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    QTableView *view() const;

private:
    int gridColumns() const;

    mutable QHash<int, QAccessible::Id> m_cells;
};
