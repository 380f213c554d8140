#pragma once
// The About window: a fixed dialog window of twelve labels, laid out in
// resources/AboutMain.ui. It stays on top, is shown modeless, and closing it
// only hides it: one instance lives from start-up to the end of the run.

#include <QWidget>

#include <memory>
#include <string>

class QLabel;

namespace Ui {
class TAboutForm;
}

class TAboutForm : public QWidget {
    Q_OBJECT

  public:
    explicit TAboutForm(QWidget *parent = nullptr);
    ~TAboutForm() override;

    QLabel *Label1;
    QLabel *Label10;
    QLabel *Label11;
    QLabel *Label12;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label9;

  private:
    std::unique_ptr<Ui::TAboutForm> FUi;
};

// The one About window; null until CreateAboutForm.
extern TAboutForm *AboutForm;

// Creates AboutForm, hidden, once; called by the program's entry right after
// the main window. FreeAboutForm destroys it before the application object.
void CreateAboutForm();
void FreeAboutForm();

// Help > About's line: "Product: ", the product version, " Build: ", the file
// version, " LCL Version: ", the Qt version, " Build Date: ", the build date.
// The versions are asked for in that order; a version resource that cannot be
// parsed raises Exception.
std::string ComposeAboutText();

// Help > About's last steps: puts the text into Label8, shows the window
// modeless (moved onto the screen when it lies off it) and raises it.
void ShowAboutForm(TAboutForm &form, const std::string &aboutText);
