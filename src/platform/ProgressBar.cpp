/*
 * Wraps a QProgressBar, keeping Min, Max, Step and Position itself and pushing them to the widget
 * through Paint. Range changes and Show paint at once; position changes paint at most once per 40
 * ms, and a zero-delay timer paints the last change that arrived within that window.
 */
#include "ProgressBar.h"

#include <QProgressBar>
#include <QTimer>
#include <algorithm>

TProgressBar::TProgressBar(QWidget *parent) : FBar(new QProgressBar(parent))
{
    FBar->setRange(FMin, FMax);
    Paint();
}

void TProgressBar::SetBounds(int left, int top, int width, int height)
{
    FBar->setGeometry(left, top, width, height);
}

void TProgressBar::SetBarShowText(bool on)
{
    FBar->setTextVisible(on);
}

void TProgressBar::SetMin(int min)
{
    FMin = min;
    // A Min above Max lifts Max to match: Min 150 with Max 100 gives the range 150..150.
    FMax = std::max(FMax, FMin);
    FBar->setRange(FMin, FMax);
    Paint();
}

void TProgressBar::SetMax(int max)
{
    FMax = max;
    FMin = std::min(FMin, FMax);
    FBar->setRange(FMin, FMax);
    Paint();
}

void TProgressBar::SetPosition(int position)
{
    // Position is capped at Max but not raised to Min.
    FPosition = std::min(position, FMax);
    Paint(false);
}

void TProgressBar::StepIt()
{
    SetPosition(std::min(FPosition + FStep, FMax));
}

void TProgressBar::Paint(bool now)
{
    constexpr qint64 Interval = 40; // ms
    if (!now && FPainted.isValid() && !FPainted.hasExpired(Interval)) {
        // Shown when events are next serviced, unless a later change comes first.
        if (!FPending) {
            FPending = true;
            // At most one timer waits, guarded by FPending; it calls Paint with now true, so it
            // shows whatever Position is latest when it fires.
            QTimer::singleShot(0, FBar, [this] { Paint(); });
        }
        return;
    }
    FPending = false;
    // Restarting the clock opens a new 40 ms window in which position changes wait.
    FPainted.start();
    // QProgressBar keeps no value below its minimum; reset() shows it empty.
    if (FPosition < FMin)
        FBar->reset();
    else
        FBar->setValue(FPosition);
}

void TProgressBar::Show()
{
    FBar->show();
    Paint();
}

void TProgressBar::Hide()
{
    FBar->hide();
}

bool TProgressBar::Visible() const
{
    return !FBar->isHidden();
}
