#include "Application.h"
#include "FileServices.h"
#include "QtDialogs.h"
#include "TapeMain.h"

// The program's entry: the application object, the main window, the event
// loop; returns when the main window has closed.
int ProgramMain(int argc, char **argv)
{
    TApplication application(argc, argv);
    // The toolkit has taken its own options out of argv by now.
    SetParams(argc, argv);
    TQtDialogs dialogs;
    SetDialogs(&dialogs);
    MainForm = new TMainForm;
    MainForm->show();
    const int result = application.exec();
    delete MainForm;
    MainForm = nullptr;
    SetDialogs(nullptr);
    return result;
}

int main(int argc, char **argv)
{
    return ProgramMain(argc, argv);
}
