#pragma once
// The spin edit (a number field with arrows) and the spin button (two stacked
// arrow buttons).
#include <memory>
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class QSpinBox;
class QTimer;

namespace vcl {

// MinValue and MaxValue bound Value; equal bounds (both 0 by default) mean no bounds.
class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TComponent* owner);

    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    int Value() const { return value_; }
    void SetValue(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int value);
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool value);
    // The value kept inside the bounds (when there are bounds).
    int CheckValue(int value) const;
    bool TakesTextInput() const override { return true; }

    // After every change of the value, from the user or from code.
    rtl::TNotifyEvent OnChange;
    QSpinBox* SpinWidget() const;

protected:
    virtual void Change();
    void Loaded() override;

private:
    void applyRange();
    void widgetChanged(int v);
    int minValue_ = 0;
    int maxValue_ = 0;
    int value_ = 0;
    int increment_ = 1;
    bool editorEnabled_ = true;
    int fromCode_ = 0;
    // Bounds set while the form loads reach the spin box once, at Loaded().
    bool rangePending_ = false;
};

// Upper half: the up button, lower half: the down button. A click (release over
// the pressed button) fires OnUpClick / OnDownClick; held down, the button repeats
// after 400 ms every 100 ms.
class TSpinButton : public TCustomControl {
public:
    explicit TSpinButton(TComponent* owner);
    ~TSpinButton() override;

    TBitmap* UpGlyph() { return &upGlyph_; }
    void SetUpGlyph(TBitmap* glyph);
    TBitmap* DownGlyph() { return &downGlyph_; }
    void SetDownGlyph(TBitmap* glyph);
    // The buttons' rectangles (client coordinates).
    TRect UpRect() const;
    TRect DownRect() const;
    // 0 none, 1 up, 2 down (the button shown pressed).
    int PressedButton() const { return pressed_ && inside_ ? pressed_ : 0; }

    rtl::TNotifyEvent OnUpClick;
    rtl::TNotifyEvent OnDownClick;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // A lost press stops the repeat and shows the buttons up again.
    void CMCancelMode() override;
    virtual void UpClick();
    virtual void DownClick();

private:
    void drawButton(const TRect& r, bool down, TBitmap& glyph);
    void fire();
    static void makeArrow(TBitmap& glyph, bool up);
    TBitmap upGlyph_;
    TBitmap downGlyph_;
    int pressed_ = 0;
    bool inside_ = false;
    std::unique_ptr<QTimer> repeat_;
};

}  // namespace vcl
