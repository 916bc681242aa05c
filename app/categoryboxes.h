#pragma once

#include <QList>

class QCheckBox;
class QWidget;

// The window's nine boxes under "Exceptions", in the order of the category table.
QList<QCheckBox *> categoryBoxes(const QWidget &window);
