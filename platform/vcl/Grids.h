#pragma once
// TCustomGrid: a drawn grid of cells with fixed (header) rows and columns, a
// current cell, grid lines, keyboard movement of the current cell and no
// scroll bars.
//
// Geometry (client coordinates, that is inside the border): cell (c, r) starts
// at x = sum of the widths of the columns before c + c * GridLineWidth and at
// y = sum of the heights of the rows before r + r * GridLineWidth; it is
// ColWidths(c) wide and RowHeights(r) high. The gap of GridLineWidth pixels
// after every column and row holds the grid line. With BorderStyle bsSingle
// the client area starts BorderSize() pixels in from the control's edge
// (2 with Ctl3D, 1 without); CellRect, MouseCoord and the mouse handlers use
// control coordinates (the border included).
//
// Painting: the grid lines first (fixed lines in clBlack, the others in
// clSilver, or clGray when the window colour is silver; gaps whose line option
// is off are filled with the area's colour), then every cell: the default fill
// (fixed cells in FixedColor, the others in Color, a selected cell in
// clHighlight with clHighlightText), then DrawCell, then the focus frame on the
// current cell while the grid has the focus.
#include <cstdint>
#include <vector>
#include "vcl/Controls.h"

namespace vcl {

enum class TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = rtl::TSet<TGridOption>;

enum class TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = rtl::TSet<TGridDrawStateItem>;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TGridBorderStyle { bsNone, bsSingle };

struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

using TSelectCellEvent = std::function<void(rtl::TObject* Sender, int Col, int Row, bool& CanSelect)>;
using TDrawCellEvent = std::function<void(rtl::TObject* Sender, int Col, int Row, const rtl::TRect& Rect,
                                          TGridDrawState State)>;

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(rtl::TComponent* owner);
    ~TCustomGrid() override;

    // ---- Layout ------------------------------------------------------------
    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    void SetColCount(int value);    // at least FixedCols + 1
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    void SetRowCount(int value);    // at least FixedRows + 1
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);   // 0 .. ColCount - 1
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);   // 0 .. RowCount - 1
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int value);   // resets every column width; negative counts as 0
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int value);  // resets every row height; negative counts as 0
    int ColWidths(int col) const;   // 0 outside the grid
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int value);  // negative counts as 0
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);  // stored; the grid never shows scroll bars
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor value);
    TGridBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TGridBorderStyle value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    // Width of the border on each side (0 without a border).
    int BorderSize() const;
    // The size of the area inside the border (the cells' area).
    int GridClientWidth() const;
    int GridClientHeight() const;

    // ---- Current cell --------------------------------------------------------
    int Col() const { return current_.X; }
    void SetCol(int value);  // through SelectCell; no click
    int Row() const { return current_.Y; }
    void SetRow(int value);
    TGridRect Selection() const { return TGridRect{current_.X, current_.Y, current_.X, current_.Y}; }
    int LeftCol() const { return fixedCols_; }
    int TopRow() const { return fixedRows_; }

    // Cell rectangle in control coordinates (empty outside the grid).
    rtl::TRect CellRect(int col, int row) const;
    // Cell under a point in control coordinates (a grid line counts to the cell
    // before it); -1, -1 where there is none.
    TGridCoord MouseCoord(int x, int y) const;
    void MouseToCell(int x, int y, int& col, int& row) const;

    // OnSelectCell is asked by the default SelectCell; OnDrawCell is fired by
    // the default DrawCell.
    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;

protected:
    void Paint() override;
    // Called for every painted cell after the default fill.
    virtual void DrawCell(int col, int row, const rtl::TRect& rect, TGridDrawState state);
    // May the current cell move to (col, row)? The default asks OnSelectCell.
    virtual bool SelectCell(int col, int row);
    // The client area changed size.
    virtual void GridResized();
    void Resize() override;

    // Moves the current cell when SelectCell allows it; repaints the two cells.
    void MoveColRow(int col, int row, bool moveAnchor, bool show);
    // MoveColRow followed by Click (the user moved or picked a cell).
    void FocusCell(int col, int row, bool moveAnchor);

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;

    void invalidateCell(int col, int row);

private:
    void paintLines();
    void paintBorder();
    void drawFocusFrame(const rtl::TRect& r);
    // Start of column c / row r in client coordinates.
    int colStart(int col) const;
    int rowStart(int row) const;

    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    TGridOptions options_{TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
                          TGridOption::goHorzLine, TGridOption::goRangeSelect};
    TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
    bool defaultDrawing_ = true;
    TColor fixedColor_ = clBtnFace;
    TGridBorderStyle borderStyle_ = TGridBorderStyle::bsSingle;
    bool ctl3D_ = true;
    TGridCoord current_{1, 1};
};

}  // namespace vcl
