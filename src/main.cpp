// The program's entry: wxWidgets creates the application object that
// MainFrame.cpp registers and runs its event loop.
#include <wx/init.h>

int main(int argc, char** argv) { return wxEntry(argc, argv); }
