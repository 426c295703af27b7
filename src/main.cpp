// The program's entry is the library's own: it runs wxWidgets with the
// application object that MainFrame.cpp registers.
#include <wx/app.h>

wxIMPLEMENT_WXWIN_MAIN
