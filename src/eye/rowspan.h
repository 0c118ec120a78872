#pragma once

// The pixels of one row from column first to column last; empty when first > last.
struct RowSpan
{
    int first = 0;
    int last = -1;

    bool isEmpty() const { return first > last; }
    bool contains(int x) const { return first <= x && x <= last; }
};
