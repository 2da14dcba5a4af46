// The module frame's globals that the setup dialog reads and writes, for tests that compile the dialog
// without the module.
#include "AddOnMain.hpp"

namespace Gridmark {

BV::ModuleHandle ModuleInstance = nullptr;
char16_t ModulePath[ModulePathLength] = {};
GSResModule AddOnResourceModule = InvalidResModule;

API_NavigatorItem SelectedView = {};
API_IFCTranslatorIdentifier SelectedTranslator;
BV::UniString WorkbookPath;
BV::UniString DisciplineText;

}  // namespace Gridmark
