#pragma once
// What makes the programs look like German desktop programs: Qt's own dialogs and
// buttons in German, the windows' font in message boxes and dialogs, the program icons.
#include <QString>

class QIcon;

// Loads Qt's German translation (qtbase_de) into the application, so that the file,
// colour, print and print-preview dialogs and the standard buttons speak German.
// False when the translation is not installed; the dialogs then stay English.
bool InstallGermanQtTranslations();

// Under the neutral "C" locale Qt's own number, date and size texts (the file dialog's
// columns, spin boxes) follow German conventions, as the suite's number texts do.
void UseGermanLocaleWhenNeutral();

// The font family and size of the stored window descriptions.
QString WindowFontFamily();
int WindowFontPointSize();

// Makes the windows' font the application font, which message boxes and Qt's own
// dialogs use; the windows set it themselves.
void UseWindowFontForDialogs();

// The icon of a program ("kurvex-netzkart"), drawn from the SVG in the resources at the
// usual sizes; a null icon for an unknown name.
QIcon ProgramIcon(const QString& iconName);

// "Netzkart" -> "kurvex-netzkart": the name of the program's icon and desktop entry.
QString ProgramIconName(const QString& programName);
