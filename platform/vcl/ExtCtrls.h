#pragma once
// Panels, bevels, radio groups, timers, shapes, images and the colour grid.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "rtl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

class QTimer;
class QRadioButton;

namespace vcl {

// ---- Panels -----------------------------------------------------------------------
enum class TPanelBevel { bvNone, bvLowered, bvRaised };
enum class TBorderStyle { bsNone, bsSingle };
using TBevelWidth = int;
using TBorderWidth = int;

// The classic panel: outer bevel, border in the panel colour, inner bevel, face
// in Color, caption centred vertically and placed by Alignment.
class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    TBevelWidth BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(TBevelWidth value);
    TBorderWidth BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(TBorderWidth value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);

protected:
    void Paint() override;
    void CMTextChanged() override;
    // Children keep clear of the bevels and the border.
    void AlignControls(TRect& rect) override;

private:
    TAlignment alignment_ = TAlignment::taCenter;
    TPanelBevel bevelInner_ = TPanelBevel::bvNone;
    TPanelBevel bevelOuter_ = TPanelBevel::bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// ---- TBevel -----------------------------------------------------------------------
enum class TBevelStyle { bsLowered, bsRaised };
enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle value);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

// ---- TRadioGroup ------------------------------------------------------------------
// A group box with one radio button per item. ItemIndex starts at -1; setting it
// from code checks that button and fires OnClick, as a user's choice does.
class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;

    rtl::TStrings* Items() { return &items_; }
    void SetItems(rtl::TStrings* items) { items_.Assign(items); }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int value);  // 1..16
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const;

protected:
    void Loaded() override;
    void Resize() override;
    void CMFontChanged() override;
    void CMEnabledChanged() override;
    void Click() override;

private:
    struct Sink;
    void rebuild();
    void appendButton();
    void addButton(int index);
    void arrange();
    void applyCheck();
    void buttonClicked(int index);
    std::unique_ptr<Sink> sink_;
    TItemStrings items_;
    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool clicking_ = false;
    bool updating_ = false;
};

// ---- TTimer -----------------------------------------------------------------------
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Milliseconds; 0 stops the timer.
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned value);

    // Every Interval milliseconds while enabled (inside the exception guard).
    rtl::TNotifyEvent OnTimer;

protected:
    virtual void Timer();

private:
    void update();
    std::unique_ptr<QTimer> timer_;
    bool enabled_ = true;
    unsigned interval_ = 1000;
};

// ---- TShape -----------------------------------------------------------------------
enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType value);
    TPen* Pen() { return &pen_; }
    void SetPen(TPen* pen) { pen_.Assign(pen); }
    TBrush* Brush() { return &brush_; }
    void SetBrush(TBrush* brush) { brush_.Assign(brush); }

protected:
    void Paint() override;

private:
    TShapeType shape_ = TShapeType::stRectangle;
    TPen pen_;
    TBrush brush_;
};

// ---- TImage -----------------------------------------------------------------------
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    // The picture (a bitmap); changes repaint the image.
    TBitmap* Picture() { return &picture_; }
    void SetPicture(TBitmap* bitmap) { picture_.Assign(bitmap); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    // Left out: pixels of the picture's transparent colour.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

protected:
    void Paint() override;

private:
    void pictureChanged();
    TBitmap picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};

// ---- TColorGrid -------------------------------------------------------------------
// The sixteen standard colours in a 4 x 4 grid (black, maroon, ..., white, row by
// row). The left button picks the foreground colour, the right button the
// background colour; a pick fires OnChange.
class TColorGrid : public TCustomControl {
public:
    explicit TColorGrid(TComponent* owner);

    int ForegroundIndex() const { return foregroundIndex_; }
    void SetForegroundIndex(int value);
    int BackgroundIndex() const { return backgroundIndex_; }
    void SetBackgroundIndex(int value);
    bool ForegroundEnabled() const { return foregroundEnabled_; }
    void SetForegroundEnabled(bool value);
    bool BackgroundEnabled() const { return backgroundEnabled_; }
    void SetBackgroundEnabled(bool value);
    TColor ForegroundColor() const { return ColorOf(foregroundIndex_); }
    TColor BackgroundColor() const { return ColorOf(backgroundIndex_); }
    static TColor ColorOf(int index);
    // The grid cell of a colour index (client coordinates).
    TRect CellRect(int index) const;
    // The colour index at a client point, -1 outside the cells.
    int IndexAt(int x, int y) const;

    rtl::TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    virtual void Change();

private:
    int foregroundIndex_ = 0;
    int backgroundIndex_ = 15;
    bool foregroundEnabled_ = true;
    bool backgroundEnabled_ = true;
};

}  // namespace vcl
