#include "AboutMain.h"

#include "VersionSupport.h"
#include "ui_AboutMain.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

TAboutForm *AboutForm = nullptr;

namespace {

// Label8 word-wraps within a box two lines high: the About line is wider
// than its 524 pixels in most faces, and right-aligned on one line it would
// lose its beginning.

// The layout's position; uic applies only the size of a top-level form.
constexpr QPoint DesignPosition(1966, 90);

// Where a window whose frame is 'frame' lies whole within 'available': where
// it is when it already does, else moved in the least, its top-left corner
// kept in view when it is larger than the area.
QPoint KeepWithin(const QRect &frame, const QRect &available)
{
    if (available.contains(frame))
        return frame.topLeft();
    const int x = std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1));
    return {x, y};
}

void KeepOnScreen(QWidget &window)
{
    const QRect frame = window.frameGeometry();
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(frame))
            return;
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    window.move(KeepWithin(frame, screen->availableGeometry()));
}

} // namespace

TAboutForm::TAboutForm(QWidget *parent) : QWidget(parent), FUi(std::make_unique<Ui::TAboutForm>())
{
    FUi->setupUi(this);
    Label1 = FUi->Label1;
    Label10 = FUi->Label10;
    Label11 = FUi->Label11;
    Label12 = FUi->Label12;
    Label2 = FUi->Label2;
    Label3 = FUi->Label3;
    Label4 = FUi->Label4;
    Label5 = FUi->Label5;
    Label6 = FUi->Label6;
    Label7 = FUi->Label7;
    Label8 = FUi->Label8;
    Label9 = FUi->Label9;

    // A fixed dialog frame above every other window. It must neither keep the
    // program running nor end it when it is the last window closed.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    move(DesignPosition);

    // Labels without a fixed box take the size of their text on one line; a
    // word-wrapped one wraps only where that line would reach the window's
    // right margin. The others keep their box.
    for (QLabel *label : {Label1, Label2, Label3, Label4, Label9, Label10}) {
        label->ensurePolished();
        const QFontMetrics metrics = label->fontMetrics();
        const int room = width() - 2 * label->x();
        if (label->wordWrap() && metrics.horizontalAdvance(label->text()) > room)
            label->resize(room, label->heightForWidth(room));
        else
            label->resize(metrics.size(0, label->text()));
    }
}

TAboutForm::~TAboutForm() = default;

void CreateAboutForm()
{
    if (AboutForm == nullptr)
        AboutForm = new TAboutForm();
}

void FreeAboutForm()
{
    delete AboutForm;
    AboutForm = nullptr;
}

std::string ComposeAboutText()
{
    const std::string product = ProductVersionText();
    const std::string build = FileVersionText();
    const std::string lcl = LCLVersionText();
    const std::string buildDate = BuildDateText();
    return "Product: " + product + " Build: " + build + " LCL Version: " + lcl + " Build Date: " + buildDate;
}

void ShowAboutForm(TAboutForm &form, const std::string &aboutText)
{
    form.Label8->setText(QString::fromStdString(aboutText));
    // Once before showing, and again when the frame's real size is known.
    KeepOnScreen(form);
    form.show();
    KeepOnScreen(form);
    form.raise();
    form.activateWindow();
}
