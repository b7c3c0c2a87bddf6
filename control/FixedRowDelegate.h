// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws list entries as the default delegate does, in rows of a fixed height
// in pixels (the control panel's lists: 14 px rows for an 11 px font).

#include <QStyledItemDelegate>

class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(int rowHeight, QObject *parent) : QStyledItemDelegate(parent), FRowHeight(rowHeight) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), FRowHeight};
    }

private:
    int FRowHeight;
};
