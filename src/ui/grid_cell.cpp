/*
 * Places a widget in a grid cell inside its own zero-spacing vertical layout, so the layout's
 * margins act as padding inside the cell.
 */
#include "ui/grid_cell.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace quorvane {

void place(QGridLayout* grid, QWidget* widget, int row, int column, const QMargins& margins,
           Qt::Alignment align) {
    auto* cell = new QVBoxLayout;
    cell->setContentsMargins(margins);
    cell->setSpacing(0);
    cell->addWidget(widget, 0, align);
    grid->addLayout(cell, row, column);
}

} // namespace quorvane
