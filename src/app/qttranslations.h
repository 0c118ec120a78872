#pragma once

class QCoreApplication;

// Installs the toolkit's own Japanese texts (standard dialogs, buttons) on the
// application, whatever the user's locale: the whole interface is Japanese.
// Returns false when the translations are not installed; the texts stay English then.
bool installQtJapanese(QCoreApplication *application);
