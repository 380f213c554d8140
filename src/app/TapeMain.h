#pragma once
// The main window: the record list, the dump list, the menus, the start-up
// settings and the open command. Handlers take input from the widgets, call
// the tape core and hand its lines to the lists.

#include "ListBox.h"
#include "MenuItem.h"
#include "OpenDialog.h"
#include "ProgressBar.h"
#include "TapeScan.h"
#include "TextLines.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QMenuBar;
class QSplitter;
namespace Ui {
class TMainForm;
}

class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    // Builds the window from its layout, binds the handlers and runs FormCreate.
    TMainForm();
    ~TMainForm() override;

    // Components.
    TMenuItem *MenuItem1;
    TMenuItem *MIUpdate;
    TMenuItem *MIAbout;
    TMenuItem *MIShowDEC;
    std::unique_ptr<TProgressBar> Progre1; // made by FormCreate
    TListBox *LBLog;
    QSplitter *Splitter;
    TListBox *LBDump;
    TMenuItem *MICDCText;
    TMenuItem *MIASCIIText;
    TMenuItem *MIEBCDICText;
    TMenuItem *MISep1;
    TMenuItem *MIShowOctal;
    TMenuItem *MIView;
    TMenuItem *MIShowHex;
    TMenuItem *MIFile;
    TMenuItem *MIExit;
    TMenuItem *MIOpen;
    TMenuItem *MIHelp;
    TOpenDialog OpenDialog;
    QMenuBar *MainMenu;

    // State.
    std::string ExeFolder;  // with its trailing '/'
    std::string TapeFolder; // the last image's folder; may be empty
    // The open image and its scan: TapeFile, FileIsOpen, TapePosition,
    // TapeType, AWSHeader, TapeIndex, IndexCount and the record-list lines.
    TTapeState Tape;
    TViewFlags ViewFlags; // mirrors of the View check marks
    std::string IniFileName;
    std::string CtlFileName;
    std::array<uint8_t, 1048576> RecordBuffer{};
    bool OpenFromCommandLine = false;

    // Handlers.
    void FormCreate();
    void FormShow();
    void MIOpenClick();
    void MIExitClick();
    void LBLogClick();
    void LBLogDrawItem(TListBox *Control, int32_t Index, const QRect &ARect, bool Selected);
    void LBDumpDrawItem(TListBox *Control, int32_t Index, const QRect &ARect, bool Selected);
    void LBDumpKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void MIShowHexClick();
    void MIShowOctalClick();
    void MIShowDECClick();
    void MIASCIITextClick();
    void MIEBCDICTextClick();
    void MICDCTextClick();
    void MIAboutClick();
    void MIUpdateClick();

    // Operations on the window, delegating to the core: one scan step, and
    // one line appended to LBLog.
    void ScanTapeEntry(int32_t &index);
    void AddLogLine(const std::string &text);
    // Dumps the entry Index into LBDump, through the core.
    void DumpRecord(int32_t Index);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    friend class TFormScanHooks;
    void SetViewDefaults(const TViewFlags &defaults);
    void FlipView(TMenuItem *item, bool &flag);
    void KeepOnScreen();
    void ShowDump(TTextLines &lines);

    std::unique_ptr<Ui::TMainForm> FUi;
    std::string FDrawText;
    // A dump is built into the store that LBDump does not show and handed
    // over whole, so the list never shows a store half built.
    TTextLines FDumpLines[2];
};

extern TMainForm *MainForm;

// The inflated data of the block being dumped; only DumpRecord uses it.
extern std::array<uint8_t, 4096> DecompressBuffer;

// The designed position; the window is kept whole on the available screen.
inline constexpr int DesignedLeft = 2356;
inline constexpr int DesignedTop = 388;

// window moved (and if need be shrunk) to lie whole inside area.
QRect KeepWhole(const QRect &window, const QRect &area);

// The fixed-pitch face of the two lists.
QFont ListFont();
