#pragma once
// A progress bar with the toolkit's own notions of Min, Max, Step and
// Position. Position may lie below Min (0 at creation), which the bar shows
// as empty.
//
// A QProgressBar repaints at once on every change of its value, even while
// a scan keeps events from being serviced; that is how a scan shows its
// progress. The widget follows Position at most every 40 ms (and at once on
// showing): ten million entries give 50,000 steps, whose repaints would
// take longer than the scan itself.

#include <QElapsedTimer>

class QProgressBar;
class QWidget;

class TProgressBar {
  public:
    explicit TProgressBar(QWidget *parent);

    QProgressBar *Widget() const { return FBar; }
    void SetBounds(int left, int top, int width, int height);
    void SetBarShowText(bool on);
    void SetSmooth(bool) {} // the bar is always smooth here

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Step() const { return FStep; }
    int Position() const { return FPosition; }
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    // Advances by Step without passing Max.
    void StepIt();

    void Show();
    void Hide();
    bool Visible() const;

  private:
    void Paint(bool now = true);

    QProgressBar *FBar;
    int FMin = 0;
    int FMax = 100;
    int FStep = 10;
    int FPosition = 0;
    QElapsedTimer FPainted;
    bool FPending = false;
};
