#pragma once
// Qt's own dialogs, standard buttons and context menus speak the program's
// language: Qt's zh_CN translations, loaded once as the program starts.

namespace pk {

// Installs Qt's zh_CN translations into the running application (once; later
// calls only report). False when they are not installed on this system: Qt's
// texts then stay English, and the operation log says so.
bool installQtTranslations();

} // namespace pk
