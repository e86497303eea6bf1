#pragma once

class QCoreApplication;

// Gives Qt's own texts, such as the output box's context menu and the buttons of a message
// box, in Bulgarian like the program's, whatever the system's language. Without Qt's
// translations installed they stay in English.
void loadQtTranslation(QCoreApplication &app);
