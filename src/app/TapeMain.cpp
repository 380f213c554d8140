/*
 * The main window's behaviour. The constructor wraps the layout's actions in TMenuItem objects,
 * binds every handler, places the window, then runs FormCreate through RunHandler. FormCreate
 * builds the progress bar, takes the view flags from the menu check marks and settles the tape
 * folder from the CTL or INI file. An open, from the dialog or from the command line at first
 * show, clears both lists and scans through OpenAndScanImage, with TFormScanHooks passing format
 * defaults and progress back to the window. Clicking a record or flipping a View item calls
 * DumpRecord, which builds into whichever of the two line stores is idle and hands it to LBDump.
 */
#include "TapeMain.h"

#include "AboutMain.h"
#include "Application.h"
#include "DumpBuilder.h"
#include "FileServices.h"
#include "IniFile.h"
#include "UpdateCheck.h"
#include "VersionSupport.h"
#include "ui_TapeMain.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>

TMainForm *MainForm = nullptr;
std::array<uint8_t, 4096> DecompressBuffer;
// Ties the array's size to DecompressBufferSize, so the two cannot drift apart unnoticed.
static_assert(sizeof DecompressBuffer == DecompressBufferSize);

namespace {

// Description and pattern alternate, separated by '|'.
const char *const OpenFilter = "CDC/SIMH Virtual Tape Format (*.tap)|*.tap|HET Compressed Format (*.het)|*.het|"
                               "AWS Virtual Tape Format (*.aws)|*.aws|Any file (*.*)|*.*";

// Record-list colours, $BBGGRR.
constexpr TColor SelectedColor = 0xDDFFFF;
constexpr TColor EvenColor = 0xFFFFFF;
// Even and odd rows differ, so neighbouring records stand apart.
constexpr TColor OddColor = 0xDDFFDD;
constexpr TColor TextColor = 0x444444;
// Dump-list colours: bands of three lines.
constexpr TColor DumpBandColor = 0xFFDDDD;
constexpr TColor DumpPlainColor = 0xFFFFFF;

// Key codes of the letter keys.
constexpr int KeyA = 65;
// These match Qt's codes for the letter keys, which are the upper-case ASCII values.
constexpr int KeyC = 67;

} // namespace

// The size is clamped to the area first, so the moves that follow always fit. Example: area
// 1920×1080 at (0,0) and a window of width 921 at (2356,388); its right edge is 3276,
// moveRight(1919) puts its left at 999, and the result is (999,388).
QRect KeepWhole(const QRect &window, const QRect &area)
{
    QRect placed(window.topLeft(), window.size().boundedTo(area.size()));
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    if (placed.left() < area.left())
        placed.moveLeft(area.left());
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    return placed;
}

// The first family found wins; every choice is made fixed-pitch and 13 pixels high.
QFont ListFont()
{
    QFont font;
    if (QFontDatabase::hasFamily("Source Code Pro Medium")) {
        font = QFont("Source Code Pro Medium");
    } else if (QFontDatabase::hasFamily("Source Code Pro")) {
        font = QFont("Source Code Pro");
        // The plain family is given Medium weight to match the named Medium face.
        font.setWeight(QFont::Medium);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

// What the window does around the core's scan.
class TFormScanHooks : public TScanHooks {
  public:
    // Lives only for the duration of MIOpenClick's call to OpenAndScanImage.
    explicit TFormScanHooks(TMainForm &form) : F(form) {}
    // The core passes the defaults of the format it recognised; SetViewDefaults sets both the
    // check marks and ViewFlags.
    void Recognised(const TViewFlags &defaults) override { F.SetViewDefaults(defaults); }
    void ScanStarting() override
    {
        // Hidden and frozen during the scan; Closing in MIOpenClick calls EndUpdate, LinesChanged
        // and show afterwards.
        F.LBLog->hide();
        F.LBLog->BeginUpdate();
    }
    void Progress() override
    {
        TProgressBar &bar = *F.Progre1;
        // No total is known, so the bar cycles: on reaching Max (100) it returns to Min (1) and
        // keeps stepping.
        bar.StepIt();
        if (bar.Position() == bar.Max())
            bar.SetPosition(bar.Min());
    }

  private:
    TMainForm &F;
};

TMainForm::TMainForm() : FUi(std::make_unique<Ui::TMainForm>())
{
    FUi->setupUi(this);
    // Each layout action is wrapped in a TMenuItem so that the handlers use Checked, SetChecked
    // and OnClick.
    auto item = [this](QAction *action) { return new TMenuItem(action, this); };
    MenuItem1 = item(FUi->MenuItem1);
    MIUpdate = item(FUi->MIUpdate);
    MIAbout = item(FUi->MIAbout);
    MIShowDEC = item(FUi->MIShowDEC);
    LBLog = FUi->LBLog;
    Splitter = FUi->Splitter;
    LBDump = FUi->LBDump;
    MICDCText = item(FUi->MICDCText);
    MIASCIIText = item(FUi->MIASCIIText);
    MIEBCDICText = item(FUi->MIEBCDICText);
    MISep1 = item(FUi->MISep1);
    MIShowOctal = item(FUi->MIShowOctal);
    // The menu bar shows a submenu through its menuAction, so the menu's status tip is copied onto
    // that action before it is wrapped.
    FUi->MIView->menuAction()->setStatusTip(FUi->MIView->statusTip());
    MIView = item(FUi->MIView->menuAction());
    MIShowHex = item(FUi->MIShowHex);
    FUi->MIFile->menuAction()->setStatusTip(FUi->MIFile->statusTip());
    MIFile = item(FUi->MIFile->menuAction());
    MIExit = item(FUi->MIExit);
    MIOpen = item(FUi->MIOpen);
    FUi->MIHelp->menuAction()->setStatusTip(FUi->MIHelp->statusTip());
    MIHelp = item(FUi->MIHelp->menuAction());
    MainMenu = FUi->MainMenu;
    ShowMenuBarHints(MainMenu);
    OpenDialog.DefaultExt = ".TAP";
    OpenDialog.Filter = OpenFilter;

    LBLog->setFont(ListFont());
    LBDump->setFont(ListFont());
    // LBLog shows Tape.Lines itself; the core appends lines there, and LinesChanged tells the
    // list.
    LBLog->SetLines(&Tape.Lines);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    // Of a total width of 921, the log pane gets 261 and the dump pane the rest less the handle;
    // only the dump pane grows when the window is resized.
    Splitter->setSizes({261, 921 - 261 - Splitter->handleWidth()});

    MIOpen->OnClick = [this] { MIOpenClick(); };
    MIExit->OnClick = [this] { MIExitClick(); };
    MIShowHex->OnClick = [this] { MIShowHexClick(); };
    MIShowOctal->OnClick = [this] { MIShowOctalClick(); };
    MIShowDEC->OnClick = [this] { MIShowDECClick(); };
    MIASCIIText->OnClick = [this] { MIASCIITextClick(); };
    MIEBCDICText->OnClick = [this] { MIEBCDICTextClick(); };
    MICDCText->OnClick = [this] { MICDCTextClick(); };
    MIAbout->OnClick = [this] { MIAboutClick(); };
    MIUpdate->OnClick = [this] { MIUpdateClick(); };
    LBLog->OnClick = [this] { LBLogClick(); };
    LBLog->OnDrawItem = [this](TListBox *control, int32_t index, const QRect &rect, bool selected) {
        LBLogDrawItem(control, index, rect, selected);
    };
    LBDump->OnDrawItem = [this](TListBox *control, int32_t index, const QRect &rect, bool selected) {
        LBDumpDrawItem(control, index, rect, selected);
    };
    LBDump->OnKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        LBDumpKeyDown(sender, key, shift);
    };

    // Before the window is shown, this uses the designed position and size; showEvent repeats the
    // step once the real frame is known.
    KeepOnScreen();
    RunHandler([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::KeepOnScreen()
{
    const QPoint designed(DesignedLeft, DesignedTop);
    QScreen *screen = QGuiApplication::screenAt(designed);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = isVisible() ? frameGeometry() : QRect(designed, size());
    const QRect placed = KeepWhole(frame, screen->availableGeometry());
    // When the frame had to shrink, the client size shrinks by the same difference, because the
    // frame includes the decorations.
    if (placed.size() != frame.size())
        resize(size() - (frame.size() - placed.size()));
    move(placed.topLeft());
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events that come from the window system are skipped, so FormShow runs only for the
    // program's own show calls.
    if (event->spontaneous())
        return;
    // The frame that the window manager adds is known only once shown.
    QTimer::singleShot(0, this, [this] { KeepOnScreen(); });
    RunHandler([this] { FormShow(); });
}

void TMainForm::FormCreate()
{
    // The progress bar is not part of the layout; its Min of 1 and Max of 100 are the bounds that
    // Progress wraps between.
    Progre1 = std::make_unique<TProgressBar>(centralWidget());
    Progre1->SetBounds(10, 30, 225, 10);
    Progre1->SetBarShowText(true);
    Progre1->SetSmooth(true);
    Progre1->SetMax(100);
    Progre1->SetMin(1);
    Progre1->Hide();

    Tape.TapeType = TapeTypeNone;
    const std::string argument = ParamStr(1);
    // When the first argument passes either FileExists check, FormShow opens it through
    // MIOpenClick.
    OpenFromCommandLine = FileExists(argument) || FileExists(argument, false);

    // ViewFlags starts from the check marks saved in the layout.
    ViewFlags.ShowOctal = MIShowOctal->Checked();
    ViewFlags.ShowHex = MIShowHex->Checked();
    ViewFlags.ShowDecimal = MIShowDEC->Checked();
    ViewFlags.ShowCDC = MICDCText->Checked();
    ViewFlags.ShowASCII = MIASCIIText->Checked();
    ViewFlags.ShowEBCDIC = MIEBCDICText->Checked();

    setWindowTitle("Kelvador");
    SetShowHint(true);
    ExeFolder = ProgramFolder();
    IniFileName = ExeFolder + "Kelvador.INI";
    CtlFileName = ExeFolder + "Kelvador.CTL";
    {
        TIniFile IniFile(IniFileName);
        // MIOpenClick writes the CTL file at every open, so the last open's folder reaches the INI
        // here at the next start and takes precedence over the stored value.
        if (FileExists(CtlFileName))
            TapeFolder = ReadFirstLine(CtlFileName);
        else
            TapeFolder = IniFile.ReadString("Main", "TapeFolder", ExeFolder);
        if (!TapeFolder.empty())
            IniFile.WriteString("Main", "TapeFolder", TapeFolder);
    }
    // Deleted once read, so a later start without a new open falls back to the INI value.
    if (FileExists(CtlFileName))
        DeleteFile(CtlFileName);
}

void TMainForm::FormShow()
{
    if (OpenFromCommandLine)
        MIOpenClick();
}

void TMainForm::MIOpenClick()
{
    std::string fileName;
    // The command-line file is used once; the flag is cleared below, so later opens go through the
    // dialog.
    if (OpenFromCommandLine) {
        fileName = ParamStr(1);
    } else {
        OpenDialog.InitialDir = TapeFolder;
        if (!OpenDialog.Execute())
            return;
        fileName = OpenDialog.FileName;
    }
    OpenFromCommandLine = false;
    SetScreenCursor(TCursor::crHourGlass);
    const size_t slash = fileName.find_last_of("/\\");
    // "C:\tapes\a.tap" gives "C:\tapes\", with the separator kept; a bare name gives an empty
    // folder.
    TapeFolder = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    try {
        WriteTextFile(CtlFileName, TapeFolder + "\n");
    } catch (...) {
        SetScreenCursor(TCursor::crDefault);
        throw;
    }
    setWindowTitle(LiteralTitle(QString::fromLocal8Bit("Kelvador - " + fileName)));
    Tape.Lines.Clear();
    LBLog->Clear();
    LBDump->Clear();
    // Lets the cleared lists repaint before the scan begins.
    ProcessMessages();
    Progre1->Show();

    // The closing steps run however the scan ends, also when an exception
    // that the scan does not handle goes on to the exception dialog.
    struct Closing {
        TMainForm &F;
        ~Closing()
        {
            F.LBLog->EndUpdate();
            F.LBLog->LinesChanged();
            F.LBLog->show();
            F.Progre1->Hide();
            BringToFront(&F);
            SetScreenCursor(TCursor::crDefault);
        }
    } closing{*this};
    TFormScanHooks hooks(*this);
    // Closing's destructor runs after this call, whether it returns or throws.
    OpenAndScanImage(Tape, fileName, hooks);
}

void TMainForm::MIExitClick()
{
    // The image is closed before the window closes.
    if (Tape.FileIsOpen)
        Tape.File.Close();
    close();
}

void TMainForm::LBLogClick()
{
    // With no image open there is no record to dump.
    if (Tape.FileIsOpen)
        DumpRecord(LBLog->ItemIndex());
}

void TMainForm::LBLogDrawItem(TListBox *, int32_t Index, const QRect &ARect, bool Selected)
{
    TCanvas &canvas = LBLog->Canvas();
    canvas.SetBrushColor(Selected ? SelectedColor : Index % 2 == 0 ? EvenColor : OddColor);
    canvas.FillRect(ARect);
    canvas.SetFontColor(TextColor);
    // FDrawText is reused from row to row.
    LBLog->LineText(Index, FDrawText);
    canvas.TextRect(ARect, 2, ARect.top() + 2, FDrawText);
}

void TMainForm::LBDumpDrawItem(TListBox *, int32_t Index, const QRect &ARect, bool Selected)
{
    TCanvas &canvas = LBDump->Canvas();
    // Index 7 gives 7 % 6 = 1 and is banded; index 4 is plain.
    canvas.SetBrushColor(Selected ? SelectedColor : Index % 6 <= 2 ? DumpBandColor : DumpPlainColor);
    canvas.FillRect(ARect);
    canvas.SetFontColor(TextColor);
    LBDump->LineText(Index, FDrawText);
    canvas.TextRect(ARect, 2, ARect.top() + 2, FDrawText);
}

void TMainForm::LBDumpKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    // Other modifiers held with Ctrl do not matter. The key is left to the
    // list box: its own Ctrl+A selects all as well, and it copies nothing.
    auto *list = qobject_cast<TListBox *>(Sender);
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    if (ctrl && Key == KeyC && list) {
        const std::string text = list->SelectedText();
        // Latin-1 with an explicit size maps each byte to one character and keeps any embedded
        // zeros.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    if (ctrl && Key == KeyA && list)
        list->SelectAll();
}

void TMainForm::SetViewDefaults(const TViewFlags &defaults)
{
    // Each check mark is set and then read back, so ViewFlags always matches what the menu shows.
    MICDCText->SetChecked(defaults.ShowCDC);
    ViewFlags.ShowCDC = MICDCText->Checked();
    MIEBCDICText->SetChecked(defaults.ShowEBCDIC);
    ViewFlags.ShowEBCDIC = MIEBCDICText->Checked();
    MIASCIIText->SetChecked(defaults.ShowASCII);
    ViewFlags.ShowASCII = MIASCIIText->Checked();
    MIShowDEC->SetChecked(defaults.ShowDecimal);
    ViewFlags.ShowDecimal = MIShowDEC->Checked();
    MIShowOctal->SetChecked(defaults.ShowOctal);
    ViewFlags.ShowOctal = MIShowOctal->Checked();
    MIShowHex->SetChecked(defaults.ShowHex);
    ViewFlags.ShowHex = MIShowHex->Checked();
}

void TMainForm::FlipView(TMenuItem *item, bool &flag)
{
    // The current record is dumped again, so the change shows at once.
    item->SetChecked(!item->Checked());
    flag = item->Checked();
    DumpRecord(LBLog->ItemIndex());
}

void TMainForm::MIShowHexClick()
{
    FlipView(MIShowHex, ViewFlags.ShowHex);
}

void TMainForm::MIShowOctalClick()
{
    FlipView(MIShowOctal, ViewFlags.ShowOctal);
}

void TMainForm::MIShowDECClick()
{
    FlipView(MIShowDEC, ViewFlags.ShowDecimal);
}

void TMainForm::MIASCIITextClick()
{
    FlipView(MIASCIIText, ViewFlags.ShowASCII);
}

void TMainForm::MIEBCDICTextClick()
{
    FlipView(MIEBCDICText, ViewFlags.ShowEBCDIC);
}

void TMainForm::MICDCTextClick()
{
    FlipView(MICDCText, ViewFlags.ShowCDC);
}

void TMainForm::MIAboutClick()
{
    // Dereferences AboutForm, so CreateAboutForm must have run before.
    ShowAboutForm(*AboutForm, ComposeAboutText());
}

void TMainForm::MIUpdateClick()
{
    CheckForUpdate("Kelvador", BuildDateText());
}

void TMainForm::ScanTapeEntry(int32_t &index)
{
    ::ScanTapeEntry(Tape, index);
    LBLog->LinesChanged();
}

void TMainForm::AddLogLine(const std::string &text)
{
    Tape.AddLogLine(text);
    LBLog->LinesChanged();
}

void TMainForm::DumpRecord(int32_t Index)
{
    // Builds into the store that LBDump is not showing: when it shows store 0, store 1 is built,
    // and otherwise store 0.
    TTextLines &lines = FDumpLines[LBDump->Model()->Source() == &FDumpLines[0] ? 1 : 0];
    TDumpOutcome outcome;
    try {
        // RecordBuffer and DecompressBuffer serve as the core's work areas.
        outcome = BuildDump(Tape, Index, ViewFlags, RecordBuffer.data(), DecompressBuffer.data(), lines);
    } catch (...) {
        // What was built before the failure stays to be seen.
        ShowDump(lines);
        throw;
    }
    ShowDump(lines);
    // Neither section is on: the View item's handler switches one on and
    // dumps again; nothing more is added here.
    if (outcome == TDumpOutcome::ClickShowHex)
        MIShowHex->Click();
    else if (outcome == TDumpOutcome::ClickShowOctal)
        MIShowOctal->Click();
}

void TMainForm::ShowDump(TTextLines &lines)
{
    // One model reset; it also drops the selection of the last dump.
    LBDump->SetLines(&lines);
    // Each new dump starts at its first line.
    LBDump->scrollToTop();
}
