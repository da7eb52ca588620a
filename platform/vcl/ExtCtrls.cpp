/*
 * Implements panels, bevel lines, radio groups, timers, shapes, images and a 16-colour grid on top
 * of the framework's control classes and Qt. The drawn controls keep their state in fields: a
 * setter stores a changed value and invalidates, and Paint later draws from those fields. The
 * radio group instead owns real Qt buttons, which a sink on its item list keeps in step with the
 * strings, while itemIndex_ decides which one is checked. The timer wraps a QTimer that is
 * restarted whenever its settings change. Values set during loading can skip checks or
 * notifications.
 */
#include "vcl/ExtCtrls.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>

namespace vcl {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- TCustomPanel ---------------------------------------------------------------
TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    // csOpaque fits because Paint covers the whole client area with its rings and the final fill.
    SetControlStyle(ControlStyle() + TControlStyleItem::csAcceptsControls + TControlStyleItem::csOpaque +
                    TControlStyleItem::csSetCaption);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value) {
    if (bevelInner_ == value) return;
    bevelInner_ = value;
    // A bevel takes room from the child controls, so they are laid out again before the repaint.
    // SetAlignment skips this because it only moves the caption.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value) {
    if (bevelOuter_ == value) return;
    bevelOuter_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth value) {
    // The limit is applied before the comparison, so setting 0 on a panel whose width is already 1
    // does nothing.
    if (value < 1) value = 1;
    if (bevelWidth_ == value) return;
    bevelWidth_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(TBorderWidth value) {
    if (value < 0) value = 0;
    if (borderWidth_ == value) return;
    borderWidth_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
    if (borderStyle_ == value) return;
    borderStyle_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::CMTextChanged() {
    TCustomControl::CMTextChanged();
    Invalidate();
}

// Keeps aligned children inside the rings that Paint draws, so both methods must count the same
// parts. With border width 3, two bevels of width 2 and a single border, the inset is 3 + 2 + 2 +
// 1 = 8.
void TCustomPanel::AlignControls(TRect& rect) {
    int inset = borderWidth_;
    if (bevelOuter_ != TPanelBevel::bvNone) inset += bevelWidth_;
    if (bevelInner_ != TPanelBevel::bvNone) inset += bevelWidth_;
    if (borderStyle_ == TBorderStyle::bsSingle) inset += 1;
    rtl::InflateRect(rect, -inset, -inset);
    TCustomControl::AlignControls(rect);
}

// Works from the outside in: single border, outer bevel, border in the panel colour, inner bevel,
// then fill and caption. Each Frame3D call shrinks r, so the order of the calls is what places the
// rings.
void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    auto colors = [](TPanelBevel bevel, TColor& top, TColor& bottom) {
        top = bevel == TPanelBevel::bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = bevel == TPanelBevel::bvLowered ? clBtnHighlight : clBtnShadow;
    };
    if (borderStyle_ == TBorderStyle::bsSingle) Frame3D(*c, r, clWindowFrame, clWindowFrame, 1);
    TColor top, bottom;
    if (bevelOuter_ != TPanelBevel::bvNone) {
        colors(bevelOuter_, top, bottom);
        Frame3D(*c, r, top, bottom, bevelWidth_);
    }
    Frame3D(*c, r, Color(), Color(), borderWidth_);
    if (bevelInner_ != TPanelBevel::bvNone) {
        colors(bevelInner_, top, bottom);
        Frame3D(*c, r, top, bottom, bevelWidth_);
    }
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->FillRect(r);
    // The clear brush keeps the caption from painting a background of its own over the fill.
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->SetFont(Font());
    // DT_VCENTER takes effect only together with DT_SINGLELINE. Left alignment needs no flag
    // because it is the default.
    unsigned flags = DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE;
    if (alignment_ == TAlignment::taCenter) flags |= DT_CENTER;
    else if (alignment_ == TAlignment::taRightJustify) flags |= DT_RIGHT;
    c->DrawText(Caption(), r, flags);
}

// ---- TBevel ---------------------------------------------------------------------
TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(ControlStyle() + TControlStyleItem::csReplicatable);
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape value) {
    if (shape_ == value) return;
    shape_ = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
    if (style_ == value) return;
    style_ = value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = Canvas();
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    TColor color1 = style_ == TBevelStyle::bsLowered ? clBtnShadow : clBtnHighlight;
    TColor color2 = style_ == TBevelStyle::bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width(), h = Height();
    // Top and left edge in c1 (without the top-right corner), right and bottom in c2
    // (without the bottom-left corner); the box's right and bottom are inclusive.
    auto bevelRect = [c](const TRect& r, TColor c1, TColor c2) {
        c->Pen()->SetColor(c1);
        c->Polyline({TPoint{r.Left, r.Bottom}, TPoint{r.Left, r.Top}, TPoint{r.Right, r.Top}});
        c->Pen()->SetColor(c2);
        c->Polyline({TPoint{r.Right, r.Top}, TPoint{r.Right, r.Bottom}, TPoint{r.Left, r.Bottom}});
    };
    auto bevelLine = [c](TColor col, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(col);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    switch (shape_) {
    case TBevelShape::bsBox: bevelRect(rtl::Rect(0, 0, w - 1, h - 1), color1, color2); break;
    case TBevelShape::bsFrame:
        // Two one-colour rectangles shifted by one pixel form the groove or ridge. The color1
        // rectangle is drawn last and wins where they cross.
        bevelRect(rtl::Rect(1, 1, w - 1, h - 1), color2, color2);
        bevelRect(rtl::Rect(0, 0, w - 2, h - 2), color1, color1);
        break;
    case TBevelShape::bsTopLine:
        // The line runs to w because its end point is not drawn, so columns 0 to w - 1 are
        // painted. Two neighbouring rows in opposite shades give the etched look.
        bevelLine(color1, 0, 0, w, 0);
        bevelLine(color2, 0, 1, w, 1);
        break;
    case TBevelShape::bsBottomLine:
        bevelLine(color1, 0, h - 2, w, h - 2);
        bevelLine(color2, 0, h - 1, w, h - 1);
        break;
    case TBevelShape::bsLeftLine:
        bevelLine(color1, 0, 0, 0, h);
        bevelLine(color2, 1, 0, 1, h);
        break;
    case TBevelShape::bsRightLine:
        bevelLine(color1, w - 2, 0, w - 2, h);
        bevelLine(color2, w - 1, 0, w - 1, h);
        break;
    }
}

// ---- TRadioGroup ----------------------------------------------------------------
struct TRadioGroup::Sink : TItemSink {
    explicit Sink(TRadioGroup* g) : group(g) {}
    TRadioGroup* group;
    bool updating = false;
    void ItemInserted(int index, const std::string&) override {
        if (updating) return;
        // A line added at the end gets a button of its own; other changes rebuild all.
        if (index == group->ButtonCount() && index == group->items_.Count() - 1) group->appendButton();
        else group->rebuild();
    }
    void ItemChanged(int index, const std::string& s) override {
        if (index < group->ButtonCount()) group->buttons_[static_cast<std::size_t>(index)]->setText(qs(s));
    }
    void ItemDeleted(int) override { if (!updating) group->rebuild(); }
    void ItemsCleared() override { if (!updating) group->rebuild(); }
    void ItemsUpdating(bool u) override {
        updating = u;
        if (!u) group->rebuild();
    }
};

TRadioGroup::TRadioGroup(TComponent* owner)
    : TGroupBox(owner), sink_(std::make_unique<Sink>(this)), items_(sink_.get()) {
    SetControlStyle(ControlStyle() - TControlStyleItem::csAcceptsControls);
    SetTabStop(true);
}

TRadioGroup::~TRadioGroup() = default;

QRadioButton* TRadioGroup::Button(int index) const {
    if (index < 0 || index >= ButtonCount()) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

// Throws all buttons away and creates them anew from the items, without firing a click even if the
// index changes.
void TRadioGroup::rebuild() {
    for (QRadioButton* b : buttons_) delete b;
    buttons_.clear();
    const int n = items_.Count();
    for (int i = 0; i < n; ++i) addButton(i);
    // If items were removed, the selection falls back to the last one: index 4 with three items
    // left becomes 2, and with none left -1. While loading, the index may arrive before its items,
    // so it is left for Loaded to check.
    if (!IsLoading() && itemIndex_ >= n) itemIndex_ = n - 1;
    arrange();
    applyCheck();
}

void TRadioGroup::appendButton() {
    addButton(ButtonCount());
    arrange();
    applyCheck();
}

void TRadioGroup::addButton(int i) {
    auto* b = new QRadioButton(qs(items_.Get(i)), GroupWidget());
    // Qt does not let the checked button of an exclusive group be unchecked, which would make
    // index -1 impossible to show. applyCheck keeps the buttons exclusive instead.
    b->setAutoExclusive(false);
    ApplyClassicLook(b);
    b->setFont(Font()->ToQFont());
    b->setEnabled(Enabled());
    b->setFocusPolicy(Qt::StrongFocus);  // a click focuses the button, as Tab does
    QObject::connect(b, &QRadioButton::clicked, b, [this, i](bool) {
        CallGuarded([this, i] { buttonClicked(i); });
    });
    // A child added to a parent that is already visible stays hidden in Qt until it is shown.
    b->show();
    buttons_.push_back(b);
}

// Fills the columns from top to bottom below the caption. With 5 buttons in 2 columns, width 185,
// height 105 and a text height of 13, there are 3 rows, each button is 87 wide and 29 high, and
// button 4 lands at (95, 43).
void TRadioGroup::arrange() {
    const int n = ButtonCount();
    if (n == 0) return;
    QFontMetrics fm(Font()->ToQFont());
    const int textHeight = fm.height();
    // Rounds up so that the last column takes the shortfall.
    const int perColumn = (n + columns_ - 1) / columns_;
    const int buttonWidth = std::max(1, (Width() - 10) / columns_);
    // At least one pixel per row, so buttonHeight cannot become zero in a group that is too low.
    const int space = std::max(perColumn, Height() - textHeight - 5);
    const int buttonHeight = space / perColumn;
    const int topMargin = textHeight + 1 + (space % perColumn) / 2;
    for (int i = 0; i < n; ++i) {
        const int left = (i / perColumn) * buttonWidth + 8;
        const int top = (i % perColumn) * buttonHeight + topMargin;
        buttons_[static_cast<std::size_t>(i)]->setGeometry(left, top, buttonWidth, buttonHeight);
    }
}

void TRadioGroup::applyCheck() {
    for (int i = 0; i < ButtonCount(); ++i) {
        QRadioButton* b = buttons_[static_cast<std::size_t>(i)];
        // Keeps the buttons from signalling a change that comes from code and not from the user.
        QSignalBlocker block(b);
        b->setChecked(i == itemIndex_);
    }
}

void TRadioGroup::SetItemIndex(int index) {
    // The buttons may not exist yet, so the raw value is kept and Loaded validates it.
    if (IsLoading()) {
        itemIndex_ = index;
        return;
    }
    if (index < -1) index = -1;
    // An index past the end selects the last button, and without buttons this gives -1.
    if (index >= ButtonCount()) index = ButtonCount() - 1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    applyCheck();
    if (index >= 0) {
        // Click passes the event on only while clicking_ is set. The flag is also reset when a
        // handler throws, or later calls of Click would get through. Clearing the selection with
        // -1 raises no click.
        clicking_ = true;
        try {
            Click();
        } catch (...) {
            clicking_ = false;
            throw;
        }
        clicking_ = false;
    }
}

void TRadioGroup::buttonClicked(int index) {
    if (index == itemIndex_) {
        // Without auto-exclusion Qt unchecks a checked button when it is clicked, so the check
        // mark has to be put back.
        applyCheck();  // a click on the checked button changes nothing
        return;
    }
    itemIndex_ = index;
    applyCheck();
    clicking_ = true;
    try {
        Click();
    } catch (...) {
        clicking_ = false;
        throw;
    }
    clicking_ = false;
}

void TRadioGroup::Click() {
    // Only a newly checked button is a click.
    if (clicking_) TGroupBox::Click();
}

void TRadioGroup::SetColumns(int value) {
    // The lower limit also protects arrange, which divides by columns_.
    value = std::clamp(value, 1, 16);
    if (columns_ == value) return;
    columns_ = value;
    arrange();
}

void TRadioGroup::Loaded() {
    TGroupBox::Loaded();
    // An index out of range after loading clears the selection, unlike SetItemIndex, which moves
    // it to the nearest valid value.
    if (itemIndex_ < -1 || itemIndex_ >= ButtonCount()) itemIndex_ = -1;
    arrange();
    applyCheck();
}

void TRadioGroup::Resize() {
    TGroupBox::Resize();
    arrange();
}

void TRadioGroup::CMFontChanged() {
    TGroupBox::CMFontChanged();
    for (QRadioButton* b : buttons_) b->setFont(Font()->ToQFont());
    // The caption's text height sets the top margin, so a new font moves the buttons too.
    arrange();
}

void TRadioGroup::CMEnabledChanged() {
    TGroupBox::CMEnabledChanged();
    for (QRadioButton* b : buttons_) b->setEnabled(Enabled());
}

// ---- TTimer ---------------------------------------------------------------------
TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        CallGuarded([this] { Timer(); });
    });
    update();
}

TTimer::~TTimer() { timer_->stop(); }

// Stopping first makes any change begin a full new period. An interval of 0 leaves the timer
// stopped, and values beyond the int range that QTimer accepts are cut to its maximum.
void TTimer::update() {
    timer_->stop();
    if (enabled_ && interval_ > 0) timer_->start(static_cast<int>(std::min<unsigned>(interval_, 0x7FFFFFFF)));
}

void TTimer::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    update();
}

void TTimer::SetInterval(unsigned value) {
    if (interval_ == value) return;
    interval_ = value;
    update();
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}

// ---- TShape ---------------------------------------------------------------------
TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(ControlStyle() + TControlStyleItem::csReplicatable);
    SetBounds(0, 0, 65, 65);
    // Changing the pen or brush directly repaints the shape, with no setter of the control
    // involved.
    pen_.OnChange = [this](TObject*) { Invalidate(); };
    brush_.OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType value) {
    if (shape_ == value) return;
    shape_ = value;
    Invalidate();
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(&pen_);
    c->SetBrush(&brush_);
    // The outline is centred on its path, so the box moves in by half the pen width. With a pen of
    // 3 in a control 65 wide, x is 1 and w is 63.
    int x = pen_.Width() / 2;
    int y = x;
    int w = Width() - pen_.Width() + 1;
    int h = Height() - pen_.Width() + 1;
    int s = std::min(w, h);
    // The equal-sided shapes use the shorter side and are centred: 65 by 40 with a pen of 1 gives
    // a square of 40 starting at x = 12.
    if (shape_ == TShapeType::stSquare || shape_ == TShapeType::stRoundSquare || shape_ == TShapeType::stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = s;
        h = s;
    }
    switch (shape_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: c->RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle: c->Ellipse(x, y, x + w, y + h); break;
    }
}

// ---- TImage ---------------------------------------------------------------------
TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
    picture_.OnChange = [this](TObject*) { pictureChanged(); };
}

void TImage::pictureChanged() {
    // An empty picture has no size to adopt, so the control keeps its bounds.
    if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
    Invalidate();
}

void TImage::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    // Switching auto-size on adopts the size of the current picture at once.
    pictureChanged();
}

void TImage::SetCenter(bool value) {
    if (center_ == value) return;
    center_ = value;
    Invalidate();
}

void TImage::SetStretch(bool value) {
    if (stretch_ == value) return;
    stretch_ = value;
    Invalidate();
}

void TImage::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    Invalidate();
}

void TImage::Paint() {
    if (picture_.Empty()) return;
    TCanvas* c = Canvas();
    bool oldTransparent = picture_.Transparent();
    if (oldTransparent != transparent_) {
        auto keep = picture_.OnChange;
        // Changing the transparency would report a picture change, and the handler would
        // invalidate the control from inside its own Paint. The handler is therefore detached for
        // this one call.
        picture_.OnChange = nullptr;
        picture_.SetTransparent(transparent_);
        picture_.OnChange = keep;
    }
    if (stretch_) {
        c->StretchDraw(ClientRect(), &picture_);
    } else {
        int x = 0, y = 0;
        if (center_) {
            // A picture larger than the control gets a negative offset and shows its middle part:
            // 200 in a width of 100 starts at -50.
            x = (Width() - picture_.Width()) / 2;
            y = (Height() - picture_.Height()) / 2;
        }
        c->Draw(x, y, &picture_);
    }
}

// ---- TColorGrid -----------------------------------------------------------------
namespace {
constexpr TColor kGridColors[16] = {clBlack, clMaroon, clGreen,  clOlive,   clNavy, clPurple, clTeal, clGray,
                                    clSilver, clRed,   clLime,   clYellow,  clBlue, clFuchsia, clAqua, clWhite};
}

TColorGrid::TColorGrid(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() + TControlStyleItem::csOpaque);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 100, 100);
}

TColor TColorGrid::ColorOf(int index) {
    if (index < 0 || index > 15) return clBlack;
    return kGridColors[index];
}

void TColorGrid::SetForegroundIndex(int value) {
    value = std::clamp(value, 0, 15);
    if (foregroundIndex_ == value) return;
    foregroundIndex_ = value;
    Invalidate();
    // Values read while loading are stored without notifying OnChange.
    if (!IsLoading()) Change();
}

void TColorGrid::SetBackgroundIndex(int value) {
    value = std::clamp(value, 0, 15);
    if (backgroundIndex_ == value) return;
    backgroundIndex_ = value;
    Invalidate();
    if (!IsLoading()) Change();
}

void TColorGrid::SetForegroundEnabled(bool value) {
    if (foregroundEnabled_ == value) return;
    foregroundEnabled_ = value;
    Invalidate();
}

void TColorGrid::SetBackgroundEnabled(bool value) {
    if (backgroundEnabled_ == value) return;
    backgroundEnabled_ = value;
    Invalidate();
}

// Cells are numbered row by row, four to a row. In a grid of 100 by 100, index 6 is column 2 of
// row 1, which is (50, 25, 75, 50).
TRect TColorGrid::CellRect(int index) const {
    const int cw = Width() / 4, ch = Height() / 4;
    const int col = index % 4, row = index / 4;
    return rtl::Bounds(col * cw, row * ch, cw, ch);
}

int TColorGrid::IndexAt(int x, int y) const {
    const int cw = Width() / 4, ch = Height() / 4;
    // Sizes below 4 give empty cells and would divide by zero. When a side is not a multiple of 4,
    // the pixels left over at the right or bottom belong to no cell and give -1.
    if (cw <= 0 || ch <= 0 || x < 0 || y < 0 || x >= cw * 4 || y >= ch * 4) return -1;
    return (y / ch) * 4 + x / cw;
}

void TColorGrid::Paint() {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    for (int i = 0; i < 16; ++i) {
        TRect r = CellRect(i);
        // A sunken cell: shadow top/left, highlight bottom/right, colour inside.
        Frame3D(*c, r, clBtnShadow, clBtnHighlight, 1);
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
        c->Brush()->SetColor(kGridColors[i]);
        c->FillRect(r);
        std::string mark;
        if (foregroundEnabled_ && i == foregroundIndex_) mark = "FG";
        // One cell can hold both selections and then shows a combined mark.
        if (backgroundEnabled_ && i == backgroundIndex_) mark = mark.empty() ? "BG" : "FB";
        if (!mark.empty()) {
            TColor rgb = ColorToRGB(kGridColors[i]);
            // Weighted brightness from 0 to 25500, as the weights add up to 100. Red gives 7650
            // and gets white text, lime gives 15045 and gets black.
            int lum = GetRValue(rgb) * 30 + GetGValue(rgb) * 59 + GetBValue(rgb) * 11;
            c->Font()->SetColor(lum > 12800 ? clBlack : clWhite);
            c->Brush()->SetStyle(TBrushStyle::bsClear);
            c->DrawText(mark, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

void TColorGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    int i = IndexAt(x, y);
    if (i < 0) return;
    // The left button picks the foreground and the right one the background. A click for a
    // disabled selection has no effect here.
    if (button == TMouseButton::mbLeft && foregroundEnabled_) SetForegroundIndex(i);
    else if (button == TMouseButton::mbRight && backgroundEnabled_) SetBackgroundIndex(i);
}

void TColorGrid::Change() {
    if (OnChange) OnChange(this);
}

}  // namespace vcl
