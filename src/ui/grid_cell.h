#pragma once
// Places a widget in a grid cell with empty space around it inside the cell, the way
// the windows' rows are specified: margins, and either an alignment or stretching.

#include <QMargins>
#include <Qt>

class QGridLayout;
class QWidget;

namespace quorvane {

// `align` 0 stretches the widget over its cell.
void place(QGridLayout* grid, QWidget* widget, int row, int column, const QMargins& margins,
           Qt::Alignment align = {});

} // namespace quorvane
