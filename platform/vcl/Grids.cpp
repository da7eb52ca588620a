/*
 * Lays out, paints and steers a grid whose column widths and row heights sit in two vectors, their
 * sizes being the column and row counts. Size setters clamp their input and call Invalidate, and
 * Paint rebuilds the picture from the stored state. CellRect turns a cell into pixels for painting
 * and MouseCoord turns pixels back into a cell, so both must count the border and line gaps alike.
 * Left presses and movement keys reach FocusCell, then MoveColRow, where SelectCell can refuse the
 * move. The current cell is kept outside the fixed columns and rows.
 */
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/DrawUtils.h"

namespace vcl {

using rtl::TRect;

TCustomGrid::TCustomGrid(rtl::TComponent* owner) : TCustomControl(owner) {
    // Filled directly rather than through the setters. The member defaults (one fixed column and
    // row, current cell 1, 1) need at least two columns and two rows to be in range.
    colWidths_.assign(5, defaultColWidth_);
    rowHeights_.assign(5, defaultRowHeight_);
    SetControlStyle({TControlStyleItem::csCaptureMouse, TControlStyleItem::csOpaque,
                     TControlStyleItem::csDoubleClicks});
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(Left(), Top(), 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

// ---- Layout -------------------------------------------------------------------------

void TCustomGrid::SetColCount(int value) {
    // One column beyond the fixed ones must remain, or the current cell would have nowhere to be.
    // Shrinking from 5 columns to 3 pulls a current column of 4 back to 2, without asking
    // SelectCell.
    value = std::max(value, fixedCols_ + 1);
    if (value == ColCount()) return;
    colWidths_.resize(static_cast<std::size_t>(value), defaultColWidth_);
    current_.X = std::min(current_.X, value - 1);
    Invalidate();
}

void TCustomGrid::SetRowCount(int value) {
    value = std::max(value, fixedRows_ + 1);
    if (value == RowCount()) return;
    rowHeights_.resize(static_cast<std::size_t>(value), defaultRowHeight_);
    current_.Y = std::min(current_.Y, value - 1);
    Invalidate();
}

void TCustomGrid::SetFixedCols(int value) {
    // ColCount() is at least 1, so the clamp range is valid even for a grid with no fixed columns.
    value = std::clamp(value, 0, ColCount() - 1);
    if (value == fixedCols_) return;
    fixedCols_ = value;
    // A current cell that the fixed area now covers moves to the first column after it: with
    // column 1 current, two fixed columns make it column 2. SelectCell is not asked.
    current_.X = std::max(current_.X, fixedCols_);
    Invalidate();
}

void TCustomGrid::SetFixedRows(int value) {
    value = std::clamp(value, 0, RowCount() - 1);
    if (value == fixedRows_) return;
    fixedRows_ = value;
    current_.Y = std::max(current_.Y, fixedRows_);
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int value) {
    value = std::max(value, 0);
    // An equal default is not enough to return early: SetColWidths may have changed single columns
    // since, and those must be reset too.
    if (value == defaultColWidth_ &&
        std::all_of(colWidths_.begin(), colWidths_.end(), [value](int w) { return w == value; }))
        return;
    defaultColWidth_ = value;
    std::fill(colWidths_.begin(), colWidths_.end(), value);
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int value) {
    value = std::max(value, 0);
    if (value == defaultRowHeight_ &&
        std::all_of(rowHeights_.begin(), rowHeights_.end(), [value](int h) { return h == value; }))
        return;
    defaultRowHeight_ = value;
    std::fill(rowHeights_.begin(), rowHeights_.end(), value);
    Invalidate();
}

int TCustomGrid::ColWidths(int col) const {
    if (col < 0 || col >= ColCount()) return 0;
    return colWidths_[static_cast<std::size_t>(col)];
}

void TCustomGrid::SetColWidths(int col, int width) {
    if (col < 0 || col >= ColCount()) return;
    // A column of width 0 still takes up gridLineWidth_ pixels, because colStart and MouseCoord
    // add the gap for every column.
    width = std::max(width, 0);
    if (colWidths_[static_cast<std::size_t>(col)] == width) return;
    colWidths_[static_cast<std::size_t>(col)] = width;
    Invalidate();
}

int TCustomGrid::RowHeights(int row) const {
    if (row < 0 || row >= RowCount()) return 0;
    return rowHeights_[static_cast<std::size_t>(row)];
}

void TCustomGrid::SetRowHeights(int row, int height) {
    if (row < 0 || row >= RowCount()) return;
    height = std::max(height, 0);
    if (rowHeights_[static_cast<std::size_t>(row)] == height) return;
    rowHeights_[static_cast<std::size_t>(row)] = height;
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(int value) {
    value = std::max(value, 0);
    if (value == gridLineWidth_) return;
    gridLineWidth_ = value;
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions value) {
    if (value == options_) return;
    options_ = value;
    Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle value) { scrollBars_ = value; }

void TCustomGrid::SetDefaultDrawing(bool value) {
    if (value == defaultDrawing_) return;
    defaultDrawing_ = value;
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor value) {
    if (value == fixedColor_) return;
    fixedColor_ = value;
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TGridBorderStyle value) {
    if (value == borderStyle_) return;
    borderStyle_ = value;
    // The border takes its pixels from the cells' area, so GridResized is told although the
    // control's own size is the same. The new style is already stored, so an override reads the
    // new client size.
    Invalidate();
    GridResized();
}

void TCustomGrid::SetCtl3D(bool value) {
    if (value == ctl3D_) return;
    ctl3D_ = value;
    Invalidate();
    GridResized();
}

int TCustomGrid::BorderSize() const {
    if (borderStyle_ == TGridBorderStyle::bsNone) return 0;
    return ctl3D_ ? 2 : 1;
}

// Held at 0 for a control smaller than its border: a width of 3 with the 2 pixel border would
// otherwise give -1.
int TCustomGrid::GridClientWidth() const { return std::max(0, Width() - 2 * BorderSize()); }
int TCustomGrid::GridClientHeight() const { return std::max(0, Height() - 2 * BorderSize()); }

void TCustomGrid::Resize() {
    TCustomControl::Resize();
    GridResized();
}

// Empty hook for derived classes, reached from Resize and from the two border setters.
void TCustomGrid::GridResized() {}

// Adds up every column before col, so the cost grows with the index. With the default width 64 and
// line width 1, column 2 starts at 2 * 65 = 130. An index past the end gives the total width.
int TCustomGrid::colStart(int col) const {
    int x = 0;
    for (int c = 0; c < col && c < ColCount(); ++c) x += colWidths_[static_cast<std::size_t>(c)] + gridLineWidth_;
    return x;
}

int TCustomGrid::rowStart(int row) const {
    int y = 0;
    for (int r = 0; r < row && r < RowCount(); ++r) y += rowHeights_[static_cast<std::size_t>(r)] + gridLineWidth_;
    return y;
}

TRect TCustomGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return TRect{};
    const int b = BorderSize();
    // With the defaults, cell (1, 1) starts at 2 + 65 = 67 across and 2 + 25 = 27 down and is 64
    // by 24, so its right and bottom edges are 131 and 51. The rectangle leaves out the line gap.
    return rtl::Bounds(b + colStart(col), b + rowStart(row), ColWidths(col), RowHeights(row));
}

TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
    const int b = BorderSize();
    x -= b;
    y -= b;
    TGridCoord none{-1, -1};
    // Cells scrolled out of sight do not exist here, but cells can lie beyond the client area;
    // points there or on the border find none.
    if (x < 0 || y < 0 || x >= GridClientWidth() || y >= GridClientHeight()) return none;
    int col = -1;
    for (int c = 0, start = 0; c < ColCount(); ++c) {
        // The end includes the gap after the column. With the defaults, x = 66 is 64 inside the
        // border and still column 0 (0 to 64), while x = 67 is 65 and belongs to column 1.
        const int end = start + ColWidths(c) + gridLineWidth_;
        if (x >= start && x < end) {
            col = c;
            break;
        }
        start = end;
    }
    int row = -1;
    for (int r = 0, start = 0; r < RowCount(); ++r) {
        const int end = start + RowHeights(r) + gridLineWidth_;
        if (y >= start && y < end) {
            row = r;
            break;
        }
        start = end;
    }
    // Both searches must succeed: a point right of the last column gives no cell even when it is
    // level with a row.
    if (col < 0 || row < 0) return none;
    return TGridCoord{col, row};
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
    const TGridCoord c = MouseCoord(x, y);
    col = c.X;
    row = c.Y;
}

// ---- Current cell -------------------------------------------------------------------

bool TCustomGrid::SelectCell(int col, int row) {
    // Without a handler every move is allowed; a handler refuses by setting the reference to
    // false.
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

void TCustomGrid::MoveColRow(int col, int row, bool moveAnchor, bool show) {
    (void)moveAnchor;
    (void)show;
    // A target outside the movable cells is ignored, not clamped, so SetCol and SetRow do nothing
    // for such values. KeyDown clamps before it gets here.
    if (col < fixedCols_ || col >= ColCount() || row < fixedRows_ || row >= RowCount()) return;
    // Asked before the comparison with the current cell, so OnSelectCell also fires when the
    // target is already current.
    if (!SelectCell(col, row)) return;
    if (current_.X == col && current_.Y == row) return;
    current_ = TGridCoord{col, row};
    Invalidate();
}

void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
    MoveColRow(col, row, moveAnchor, true);
    // Click runs whether or not the cell moved, so pressing the current cell again still counts as
    // a click.
    Click();
}

void TCustomGrid::SetCol(int value) { MoveColRow(value, current_.Y, true, true); }
void TCustomGrid::SetRow(int value) { MoveColRow(current_.X, value, true, true); }

void TCustomGrid::invalidateCell(int col, int row) {
    (void)col;
    (void)row;
    Invalidate();
}

// ---- Mouse and keyboard ---------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (CanFocus() && !Focused()) SetFocus();
    if (button == TMouseButton::mbLeft) {
        if (shift.Contains(TShiftStateItem::ssDouble)) {
            // The grid has no release clicks (its click comes with the press),
            // so the double click is passed on here.
            DblClick();
        } else {
            const TGridCoord cell = MouseCoord(x, y);
            // A miss comes back as -1, -1 and fails this test even with no fixed columns or rows.
            // Presses on fixed cells neither move the current cell nor click.
            if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) FocusCell(cell.X, cell.Y, true);
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomGrid::KeyDown(uint16_t& key, TShiftState shift) {
    // The inherited handler goes first and can swallow the key by setting it to 0, which keeps the
    // cell where it is.
    TCustomControl::KeyDown(key, shift);
    if (key == 0) return;
    const bool ctrl = shift.Contains(TShiftStateItem::ssCtrl);
    TGridCoord target = current_;
    switch (key) {
    case VK_UP: --target.Y; break;
    case VK_DOWN: ++target.Y; break;
    case VK_LEFT: --target.X; break;
    case VK_RIGHT: ++target.X; break;
    case VK_PRIOR: target.Y = fixedRows_; break;
    case VK_NEXT: target.Y = RowCount() - 1; break;
    case VK_HOME:
        target.X = fixedCols_;
        if (ctrl) target.Y = fixedRows_;
        break;
    case VK_END:
        target.X = ColCount() - 1;
        if (ctrl) target.Y = RowCount() - 1;
        break;
    default:
        return;
    }
    // Movement stops at the edges. Left from column 1 with one fixed column gives 0, is clamped
    // back to 1, equals the current cell and so causes no click.
    target.X = std::clamp(target.X, fixedCols_, ColCount() - 1);
    target.Y = std::clamp(target.Y, fixedRows_, RowCount() - 1);
    if (target != current_) FocusCell(target.X, target.Y, true);
}

// ---- Painting ---------------------------------------------------------------------------

void TCustomGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

void TCustomGrid::paintLines() {
    TCanvas* c = Canvas();
    const int g = gridLineWidth_;
    if (g <= 0) return;
    // Compared as RGB, so a system colour that resolves to silver also gets the grey lines.
    const TColor normalLine = ColorToRGB(Color()) == ColorToRGB(clSilver) ? clGray : clSilver;
    // Pass 0 fills every gap with its area's colour, pass 1 draws the lines that are on.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < RowCount(); ++r) {
            for (int col = 0; col < ColCount(); ++col) {
                const TRect cell = CellRect(col, r);
                const bool fixed = col < fixedCols_ || r < fixedRows_;
                // Both strips include the g by g corner below and right of the cell. For a cell
                // 67, 27 to 131, 51 with g = 1, both cover pixel (131, 51). Filling both in the
                // first pass keeps the background of a switched-off line from wiping the corner of
                // the other line.
                const TRect vert = rtl::Rect(cell.Right, cell.Top, cell.Right + g, cell.Bottom + g);
                const TRect horz = rtl::Rect(cell.Left, cell.Bottom, cell.Right + g, cell.Bottom + g);
                if (pass == 0) {
                    c->Brush()->SetColor(fixed ? fixedColor_ : Color());
                    c->FillRect(vert);
                    c->FillRect(horz);
                    continue;
                }
                const bool vertOn = options_.Contains(fixed ? TGridOption::goFixedVertLine : TGridOption::goVertLine);
                const bool horzOn = options_.Contains(fixed ? TGridOption::goFixedHorzLine : TGridOption::goHorzLine);
                c->Brush()->SetColor(fixed ? clBlack : normalLine);
                if (vertOn) c->FillRect(vert);
                if (horzOn) c->FillRect(horz);
            }
        }
    }
}

void TCustomGrid::drawFocusFrame(const TRect& r) {
    TCanvas* c = Canvas();
    if (r.Width() <= 0 || r.Height() <= 0) return;
    auto invert = [c](int x, int y) {
        const TColor px = c->Pixels(x, y);
        // A negative reading is not a plain colour to invert, so the pixel is left alone.
        if (px < 0) return;
        c->SetPixel(x, y, px ^ 0xFFFFFF);
    };
    // Dotted, every other pixel along the outline, by inverting.
    int i = 0;
    // The index i runs on around the corners to keep the dots evenly spaced. Each outline pixel is
    // visited once: a 4 by 3 cell has 4 + 2 + 3 + 1 = 10 and inverts 5.
    for (int x = r.Left; x < r.Right; ++x, ++i)
        if (i % 2 == 0) invert(x, r.Top);
    for (int y = r.Top + 1; y < r.Bottom; ++y, ++i)
        if (i % 2 == 0) invert(r.Right - 1, y);
    // In a cell one pixel high the bottom edge is the top edge, and inverting it twice would erase
    // the dots. The width test does the same for the left edge.
    if (r.Height() > 1)
        for (int x = r.Right - 2; x >= r.Left; --x, ++i)
            if (i % 2 == 0) invert(x, r.Bottom - 1);
    if (r.Width() > 1)
        for (int y = r.Bottom - 2; y > r.Top; --y, ++i)
            if (i % 2 == 0) invert(r.Left, y);
}

void TCustomGrid::paintBorder() {
    TCanvas* c = Canvas();
    const int w = Width();
    const int h = Height();
    if (borderStyle_ == TGridBorderStyle::bsNone || w <= 0 || h <= 0) return;
    // A DrawCell override or handler may have left another pen mode behind.
    c->Pen()->SetMode(TPenMode::pmCopy);
    auto frame = [c](const TRect& r, TColor topLeft, TColor bottomRight) { DrawBevel(*c, r, 1, topLeft, bottomRight); };
    if (ctl3D_) {
        // Sunken: the outer ring lit from the top left, the inner one darker.
        frame(rtl::Rect(0, 0, w, h), clBtnShadow, clBtnHighlight);
        frame(rtl::Rect(1, 1, w - 1, h - 1), clWindowFrame, clBtnFace);
    } else {
        frame(rtl::Rect(0, 0, w, h), clWindowFrame, clWindowFrame);
    }
}

void TCustomGrid::Paint() {
    TCanvas* c = Canvas();
    const int b = BorderSize();
    const TRect client = rtl::Rect(b, b, b + GridClientWidth(), b + GridClientHeight());
    c->ClearClip();
    // Keeps cells that run past the client area off the border.
    c->SetClipRect(client);
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Pen()->SetMode(TPenMode::pmCopy);
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(client);
    paintLines();

    const bool focused = Focused();
    for (int r = 0; r < RowCount(); ++r) {
        for (int col = 0; col < ColCount(); ++col) {
            const TRect cell = CellRect(col, r);
            if (cell.Left >= client.Right || cell.Top >= client.Bottom) continue;
            TGridDrawState state;
            const bool fixed = col < fixedCols_ || r < fixedRows_;
            const bool current = !fixed && col == current_.X && r == current_.Y;
            if (fixed) state.Include(TGridDrawStateItem::gdFixed);
            if (current) state.Include(TGridDrawStateItem::gdSelected);
            if (current && focused) state.Include(TGridDrawStateItem::gdFocused);

            // Every cell starts with the control's font and a plain pen and brush.
            c->Font()->Assign(Font());
            c->Pen()->SetColor(clBlack);
            c->Pen()->SetWidth(1);
            c->Pen()->SetStyle(TPenStyle::psSolid);
            c->Pen()->SetMode(TPenMode::pmCopy);
            c->Brush()->SetStyle(TBrushStyle::bsSolid);
            if (defaultDrawing_) {
                // A focused current cell keeps its normal colours unless one of the two options is
                // set, and the focus frame marks it instead. Its state passed to DrawCell contains
                // gdSelected either way.
                const bool showSelected =
                    current && (!focused || options_.Contains(TGridOption::goDrawFocusSelected) ||
                                options_.Contains(TGridOption::goRowSelect));
                if (showSelected) {
                    c->Brush()->SetColor(clHighlight);
                    c->Font()->SetColor(clHighlightText);
                } else {
                    c->Brush()->SetColor(fixed ? fixedColor_ : Color());
                }
                c->FillRect(cell);
            }
            DrawCell(col, r, cell, state);
            // Drawn after DrawCell because it inverts the pixels already there; a later fill would
            // cover it.
            if (defaultDrawing_ && current && focused && !options_.Contains(TGridOption::goRowSelect))
                drawFocusFrame(cell);
        }
    }
    // The border lies outside the client clip, so the clip must go before paintBorder.
    c->ClearClip();
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    paintBorder();
}

}  // namespace vcl
