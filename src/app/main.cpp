#include "AboutMain.h"
#include "Application.h"
#include "FileServices.h"
#include "QtDialogs.h"
#include "TapeMain.h"
#include "UpdateCheck.h"
#include "VersionSupport.h"

// The program's entry: the application object, the main window and the
// hidden About window, the event loop; returns when the main window has
// closed.
int ProgramMain(int argc, char **argv)
{
    TApplication application(argc, argv);
    // The toolkit has taken its own options out of argv by now.
    SetParams(argc, argv);
    TQtDialogs dialogs;
    SetDialogs(&dialogs);
    MainForm = new TMainForm;
    CreateAboutForm();
    MainForm->show();
    const int result = application.exec();
    // Both windows go before the application object.
    FreeAboutForm();
    delete MainForm;
    MainForm = nullptr;
    SetDialogs(nullptr);
    return result;
}

int main(int argc, char **argv)
{
    VersionSupportInit();
    UpdateCheckInit();
    const int result = ProgramMain(argc, argv);
    UpdateCheckFinal();
    VersionSupportFinal();
    return result;
}
