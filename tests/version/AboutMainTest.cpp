// The About window: its layout, and showing, closing and showing it again.

#include "AboutMain.h"
#include "Exceptions.h"
#include "VersionTestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {

// Each test gets a newly made About form and newly initialised version support, so no cached
// version info or window state carries over from one test to the next.
class AboutWindow : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Final comes before Init so that a VersionInfo left by an earlier test is dropped before
        // a new one is made; the form is created only after that reset.
        VersionSupportFinal();
        VersionSupportInit();
        CreateAboutForm();
    }
    void TearDown() override
    {
        // The form is freed before the version support is finalised, the reverse of the order in
        // SetUp.
        FreeAboutForm();
        VersionSupportFinal();
    }
};

// Counts the top-level widgets that cast to TAboutForm; each match adds a bool true, that is 1, so
// two open About windows would give 2.
int AboutWindowCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<TAboutForm *>(widget) != nullptr;
    return count;
}

} // namespace

TEST_F(AboutWindow, IsOneHiddenFixedDialogThatStaysOnTop)
{
    TAboutForm *first = AboutForm;
    // A second CreateAboutForm must reuse the existing form: the global pointer stays the same and
    // only one About window exists among the top-level widgets.
    CreateAboutForm();
    EXPECT_EQ(AboutForm, first);
    EXPECT_EQ(AboutWindowCount(), 1);
    // Creating the form leaves it hidden.
    EXPECT_FALSE(AboutForm->isVisible());

    EXPECT_EQ(AboutForm->windowTitle(), "About Kelvador");
    EXPECT_EQ(AboutForm->size(), QSize(570, 413));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(AboutForm->minimumSize(), AboutForm->maximumSize());
    EXPECT_TRUE(AboutForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(AboutForm->windowType(), Qt::Dialog);
    // The dialog is modeless, so the rest of the program stays usable while it is open.
    EXPECT_FALSE(AboutForm->isModal());
    // Closing it must not end the program, nor may it keep the program alive.
    EXPECT_FALSE(AboutForm->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(AboutWindow, ShowTwiceCloseAndShowAgain)
{
    // QPointer turns null if the form is deleted, which lets the test tell a hidden form from a
    // destroyed one after close.
    QPointer<TAboutForm> form = AboutForm;
    ShowAboutForm(*AboutForm, "first text");
    // Showing a form that is already visible only replaces the text in Label8; no second window
    // appears.
    ShowAboutForm(*AboutForm, "second text");
    EXPECT_EQ(AboutWindowCount(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Label8->text(), "second text");

    EXPECT_TRUE(form->close());
    // Runs pending events so that any deferred deletion caused by closing would happen before the
    // pointer is checked.
    QApplication::processEvents();
    // ASSERT rather than EXPECT: the lines below dereference form and would crash if close had
    // deleted it.
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());

    // Reopening after close works on the same object and shows the new text.
    ShowAboutForm(*AboutForm, "third text");
    EXPECT_EQ(AboutForm, form.data());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Label8->text(), "third text");
}

TEST_F(AboutWindow, FailedVersionLoadLeavesTheWindowAloneOnce)
{
    // TTestModule swaps in a temporary module and resets VersionInfo, so the block put there is
    // the one the next load reads.
    TTestModule module;
    // The third argument is the signature; 0 makes the block fail to parse.
    module.PutVersionResource(VersionBlock({2, 1, 1, 1}, {2, 1, 1, 1}, 0));
    const QString designText = AboutForm->Label8->text();

    // ComposeAboutText throws while the argument is being built, so ShowAboutForm never runs: the
    // form stays hidden and keeps its design text.
    EXPECT_THROW(ShowAboutForm(*AboutForm, ComposeAboutText()), Exception);
    EXPECT_FALSE(AboutForm->isVisible());
    EXPECT_EQ(AboutForm->Label8->text(), designText);

    // The failed load is not retried: the second call gets the no-information text for both
    // versions and the form is shown.
    ShowAboutForm(*AboutForm, ComposeAboutText());
    EXPECT_TRUE(AboutForm->isVisible());
    EXPECT_TRUE(AboutForm->Label8->text().startsWith(
        "Product: No build information available Build: No build information available LCL Version: "));
}

TEST_F(AboutWindow, DesignPositionOffScreenIsBroughtOnScreen)
{
    EXPECT_EQ(AboutForm->pos(), QPoint(1966, 90));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // If the design position were already on screen, the check after showing would pass with no
    // move at all, so the test stops here instead.
    ASSERT_FALSE(available.contains(AboutForm->frameGeometry())) << "the test screen is too large";

    // ShowAboutForm must move the window so that its whole frame, title bar included, lies within
    // the available geometry.
    ShowAboutForm(*AboutForm, "text");
    EXPECT_TRUE(available.contains(AboutForm->frameGeometry()));

    // A position on the screen is kept.
    AboutForm->hide();
    // A point 5 by 7 pixels inside the available area's top-left corner is already on screen, so
    // showing must leave it exactly there.
    AboutForm->move(available.topLeft() + QPoint(5, 7));
    ShowAboutForm(*AboutForm, "text");
    EXPECT_EQ(AboutForm->pos(), available.topLeft() + QPoint(5, 7));
}

TEST_F(AboutWindow, LabelsMatchTheLayout)
{
    // One expected layout per label: geometry, font pixel size, bold and italic flags, and text
    // colour.
    struct TLabelCase {
        QLabel *Label;
        QRect Geometry; // empty: the label sizes itself, only its position counts
        int PixelSize;
        bool Bold;
        bool Italic;
        QColor Colour; // invalid: the system's window text colour
    };
    // Labels with no colour of their own are compared against the application palette's
    // window-text colour.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    const TLabelCase cases[] = {
        {AboutForm->Label1, {20, 10, 0, 0}, 13, true, false, {}},
        {AboutForm->Label2, {120, 32, 0, 0}, 13, true, false, QColor(0x40, 0x00, 0x80)},
        {AboutForm->Label4, {120, 64, 0, 0}, 13, true, false, QColor(0, 0, 255)},
        {AboutForm->Label3, {24, 200, 0, 0}, 13, true, false, QColor(0, 128, 128)},
        {AboutForm->Label5, {40, 224, 388, 56}, 12, false, false, QColor(0, 0, 0)},
        {AboutForm->Label6, {40, 288, 388, 19}, 11, false, false, {}},
        {AboutForm->Label8, {20, 372, 524, 36}, 12, true, true, QColor(128, 128, 128)},
    };
    for (const TLabelCase &c : cases) {
        const QString name = c.Label->objectName();
        // Polishing applies the style before font and palette are read, so the values compared are
        // the ones used when the label is drawn.
        c.Label->ensurePolished();
        // A zero width marks a label that sizes itself, for example Label1 at (20, 10): only its
        // top-left is compared, because its size depends on the font.
        if (c.Geometry.width() > 0)
            EXPECT_EQ(c.Label->geometry(), c.Geometry) << name.toStdString();
        else
            EXPECT_EQ(c.Label->pos(), c.Geometry.topLeft()) << name.toStdString();
        EXPECT_EQ(c.Label->font().pixelSize(), c.PixelSize) << name.toStdString();
        EXPECT_EQ(c.Label->font().bold(), c.Bold) << name.toStdString();
        EXPECT_EQ(c.Label->font().italic(), c.Italic) << name.toStdString();
        EXPECT_EQ(c.Label->palette().color(QPalette::WindowText), c.Colour.isValid() ? c.Colour : windowText)
            << name.toStdString();
    }
    // Label8 is right-aligned and holds placeholder text until ShowAboutForm replaces it.
    EXPECT_TRUE(AboutForm->Label8->alignment().testFlag(Qt::AlignRight));
    EXPECT_EQ(AboutForm->Label8->text(), "This is the date time label substituted at run time");
    EXPECT_EQ(AboutForm->Label5->text(), "Use \"File/Open\"  to select an Tape Image file for display. \n"
                                         "The Record Segments of the file will be listed with their relative "
                                         "8-bit byte offsets and sizes.");
    EXPECT_EQ(AboutForm->Label6->text(), "Record Segments will appear as either \"Tape Marks\" or \"Records\".");
}

TEST_F(AboutWindow, EveryLabelShowsItsWholeTextInsideTheWindow)
{
    // The About line is wider than Label8 in most faces; it wraps within the
    // label's box, whether the versions are there or not.
    QLabel *label8 = AboutForm->Label8;
    // Polish first so that heightForWidth uses the label's final font.
    label8->ensurePolished();
    const QString noInfo = NoBuildInformationText;
    // Two extremes of the product text: the widest numeric version, with every word at 65535, and
    // the no-information text; both must fit Label8's height when wrapped at its width.
    for (const QString &product : {QString("65535.65535.65535.65535"), noInfo}) {
        label8->setText("Product: " + product + " Build: " + product +
                        " LCL Version: " + QString::fromStdString(LCLVersionText()) +
                        " Build Date: " + QString::fromStdString(BuildDateText()));
        // heightForWidth gives the height the wrapped text needs at the label's current width; it
        // must not exceed the height the layout gives the label.
        EXPECT_LE(label8->heightForWidth(label8->width()), label8->height()) << label8->text().toStdString();
    }

    const QRect client = AboutForm->rect();
    const QList<QLabel *> labels = AboutForm->findChildren<QLabel *>();
    // All twelve labels of the form are checked here, more than the seven listed in the layout
    // test.
    EXPECT_EQ(labels.size(), 12);
    for (QLabel *label : labels) {
        const std::string name = label->objectName().toStdString();
        label->ensurePolished();
        // Each label must lie wholly within the client area, not just start inside it.
        EXPECT_TRUE(client.contains(label->geometry())) << name;
        // Wrapping labels are checked by the height they need at their width; single-line labels
        // are checked by their preferred width.
        if (label->wordWrap())
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
        else
            EXPECT_LE(label->sizeHint().width(), label->width()) << name;
        // No two labels overlap.
        for (QLabel *other : labels) {
            // A label always intersects itself, so it is skipped; every other pair is checked in
            // both orders.
            if (other != label) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << name << " and " << other->objectName().toStdString();
            }
        }
    }
}
