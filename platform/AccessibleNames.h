#pragma once
// Accessible names for the controls of a window, taken from what a sighted user reads
// beside them: the label a control is the buddy of, else the label on its left on the same
// row or just above it, else the title of its group. Controls that show their own text
// (buttons, check boxes) and controls named already keep their names.
#include <QString>
#include <vector>

class QWidget;

void NameControlsFromLabels(QWidget* window);

// The controls a user can reach by Tab under `window` whose accessible interface has no
// name, as "objectName (class)": empty when a screen reader can name every one.
std::vector<QString> UnnamedControls(QWidget* window);
