/*
 * Implements a tabbed notebook that draws its own tabs and shows one child page for each line of a
 * string list. Edits of the list reach rebuildPages through a sink; it matches the page controls
 * to the lines, then runs layout, showCurrent and Invalidate in that order. The order matters
 * because layout sets the row count and tab height from which PageRect places the pages. Painting
 * and hit testing read the tab rectangles that the last layout left. While the form is loading,
 * the page index is stored unchecked and Loaded brings it into range.
 */
#include "vcl/TabNotebook.h"

#include <algorithm>

namespace vcl {

namespace {
constexpr int kMargin = 2;       // around the tab rows
constexpr int kTabPadding = 12;  // added to the caption's width
constexpr int kPageInset = 4;    // between the page frame and the page
}  // namespace

TTabPage::TTabPage(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() + TControlStyleItem::csAcceptsControls);
    // A page shows its colour only (its controls are widgets of their own).
    MakeBackgroundOnly();
}

// Turns list edits into page rebuilds. Inside an update each edit is skipped, and the end of the
// update does a single rebuild, so filling ten lines in one update lays the tabs out once.
struct TTabbedNotebook::Sink : TItemSink {
    explicit Sink(TTabbedNotebook* n) : nb(n) {}
    TTabbedNotebook* nb;
    bool updating = false;
    void ItemInserted(int, const std::string&) override { if (!updating) nb->rebuildPages(); }
    void ItemChanged(int, const std::string&) override { if (!updating) nb->rebuildPages(); }
    void ItemDeleted(int) override { if (!updating) nb->rebuildPages(); }
    void ItemsCleared() override { if (!updating) nb->rebuildPages(); }
    void ItemsUpdating(bool u) override {
        updating = u;
        if (!u) nb->rebuildPages();
    }
};

TTabbedNotebook::TTabbedNotebook(TComponent* owner)
    : TCustomControl(owner), sink_(std::make_unique<Sink>(this)), pages_(sink_.get()) {
    SetControlStyle(ControlStyle() + TControlStyleItem::csOpaque);
    SetParentColor(false);
    SetColor(clBtnFace);
    tabFont_.SetColor(clBtnText);
    // Attached after the colour is set, so that setting it does not run layout during
    // construction.
    tabFont_.OnChange = [this](TObject*) {
        layout();
        Invalidate();
    };
    SetBounds(0, 0, 300, 250);
    // Goes through the sink, so the first page control is created here, before the constructor
    // returns.
    pages_.Add("Default");
}

TTabbedNotebook::~TTabbedNotebook() = default;

TWinControl* TTabbedNotebook::Page(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return pageControls_[static_cast<std::size_t>(index)];
}

// Page controls belong to a position, not to a caption: the surplus is deleted from the end,
// missing ones are appended hidden, and then every caption is written again.
void TTabbedNotebook::rebuildPages() {
    const int n = pages_.Count();
    // Keep the pages that still have a line, by position.
    while (PageCount() > n) {
        TTabPage* p = pageControls_.back();
        pageControls_.pop_back();
        delete p;
    }
    // Forgets a shown page that is gone. After clearing the list and adding one line, index 0
    // therefore counts as newly shown and OnPageShow fires again.
    if (shownIndex_ >= n) shownIndex_ = -1;
    while (PageCount() < n) {
        auto* p = new TTabPage(this);
        p->SetParent(this);
        p->SetVisible(false);
        pageControls_.push_back(p);
    }
    for (int i = 0; i < n; ++i) pageControls_[static_cast<std::size_t>(i)]->SetCaption(pages_.Get(i));
    if (!IsLoading()) {
        // With no lines left this gives -1, which means no page; the next line added selects page
        // 0.
        if (pageIndex_ >= n) pageIndex_ = n - 1;
        if (pageIndex_ < 0 && n > 0) pageIndex_ = 0;
    }
    layout();
    showCurrent();
    Invalidate();
}

void TTabbedNotebook::showCurrent() {
    if (!IsLoading() && pageIndex_ >= 0 && pageIndex_ < PageCount() && pageIndex_ != shownIndex_) {
        // Recorded before the event, so a handler that leads back here does not fire it again for
        // the same page.
        shownIndex_ = pageIndex_;
        if (OnPageShow) OnPageShow(this, pageIndex_);
    }
    TRect pr = PageRect();
    for (int i = 0; i < PageCount(); ++i) {
        TTabPage* p = pageControls_[static_cast<std::size_t>(i)];
        // A notebook smaller than its tabs and insets gives a negative page size, which is cut to
        // 0.
        p->SetBounds(pr.Left, pr.Top, std::max(0, pr.Width()), std::max(0, pr.Height()));
        p->SetVisible(i == pageIndex_);
    }
}

// While loading, the pages may not exist yet, so any value is kept for Loaded to check. Afterwards
// an index out of range or equal to the current one is ignored. This path does not ask OnChange.
void TTabbedNotebook::SetPageIndex(int index) {
    if (IsLoading()) {
        pageIndex_ = index;
        return;
    }
    if (index < 0 || index >= PageCount() || index == pageIndex_) return;
    pageIndex_ = index;
    layout();
    showCurrent();
    Invalidate();
}

std::string TTabbedNotebook::ActivePage() const {
    if (pageIndex_ < 0 || pageIndex_ >= pages_.Count()) return "";
    return pages_.Get(pageIndex_);
}

void TTabbedNotebook::SetActivePage(const std::string& caption) {
    int i = pages_.IndexOf(caption);
    if (i >= 0) SetPageIndex(i);
}

// Breaks the tabs into rows, moves the selected tab's row to the bottom and stretches the rows
// when there are several. It has to run again whenever the selection changes, since that can
// reorder the rows.
void TTabbedNotebook::layout() {
    const int n = pages_.Count();
    tabRects_.assign(static_cast<std::size_t>(n), TRect{});
    TCanvas* c = Canvas();
    c->SetFont(&tabFont_);
    tabHeight_ = c->TextHeight("Ag") + 6;
    const int avail = std::max(1, Width() - 2 * kMargin);
    // Rows: consecutive tabs as long as they fit.
    std::vector<std::vector<int>> rows;
    std::vector<int> widths(static_cast<std::size_t>(n));
    int used = 0;
    for (int i = 0; i < n; ++i) {
        // Capping a tab at the available width ensures that a row's sum never exceeds it, so the
        // space shared out below is never negative.
        int w = std::min(avail, c->TextWidth(pages_.Get(i)) + kTabPadding);
        widths[static_cast<std::size_t>(i)] = w;
        // At width 300, 296 pixels are available: two tabs of 100 fit, a third would make 300 and
        // starts a new row.
        if (rows.empty() || used + w > avail) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += w;
    }
    rowCount_ = static_cast<int>(rows.size());
    // Display order: the selected tab's row last (next to the page).
    std::vector<int> order;
    int selRow = -1;
    for (int r = 0; r < rowCount_; ++r)
        if (std::find(rows[static_cast<std::size_t>(r)].begin(), rows[static_cast<std::size_t>(r)].end(), pageIndex_) !=
            rows[static_cast<std::size_t>(r)].end())
            selRow = r;
    for (int r = 0; r < rowCount_; ++r)
        if (r != selRow) order.push_back(r);
    if (selRow >= 0) order.push_back(selRow);
    for (int pos = 0; pos < rowCount_; ++pos) {
        const auto& row = rows[static_cast<std::size_t>(order[static_cast<std::size_t>(pos)])];
        int sum = 0;
        for (int i : row) sum += widths[static_cast<std::size_t>(i)];
        // A single row keeps its natural widths; with several, each row is filled to the full
        // width.
        const int extra = rowCount_ > 1 ? avail - sum : 0;
        const int k = static_cast<int>(row.size());
        int x = kMargin;
        const int y = kMargin + pos * tabHeight_;
        for (int j = 0; j < k; ++j) {
            // The division's remainder goes to the first tabs, one pixel each: 8 spare pixels over
            // 3 tabs add 3, 3 and 2.
            int w = widths[static_cast<std::size_t>(row[static_cast<std::size_t>(j)])] + extra / k + (j < extra % k ? 1 : 0);
            tabRects_[static_cast<std::size_t>(row[static_cast<std::size_t>(j)])] = rtl::Bounds(x, y, w, tabHeight_);
            x += w;
        }
    }
}

TRect TTabbedNotebook::TabRect(int index) const {
    if (index < 0 || index >= static_cast<int>(tabRects_.size())) return TRect{};
    return tabRects_[static_cast<std::size_t>(index)];
}

TRect TTabbedNotebook::PageRect() const {
    const int frameTop = kMargin + rowCount_ * tabHeight_;
    return rtl::Rect(kPageInset, frameTop + kPageInset, Width() - kPageInset, Height() - kPageInset);
}

int TTabbedNotebook::TabAt(int x, int y) const {
    for (int i = 0; i < static_cast<int>(tabRects_.size()); ++i)
        if (rtl::PtInRect(tabRects_[static_cast<std::size_t>(i)], TPoint{x, y})) return i;
    return -1;
}

void TTabbedNotebook::Paint() {
    TCanvas* c = Canvas();
    const int w = Width(), h = Height();
    const int frameTop = kMargin + rowCount_ * tabHeight_;
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(TPenStyle::psSolid);
    // The page frame: highlight top and left, shadow and frame colour bottom and right.
    TRect frame = rtl::Rect(0, frameTop, w, h);
    Frame3D(*c, frame, clBtnHighlight, clWindowFrame, 1);
    // Frame3D has shrunk the rectangle by one pixel, so this second frame lies just inside the
    // first.
    Frame3D(*c, frame, clBtnFace, clBtnShadow, 1);
    // The tabs: rounded top corners, open towards the page for the selected one.
    c->SetFont(&tabFont_);
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    for (int i = 0; i < static_cast<int>(tabRects_.size()); ++i) {
        TRect r = tabRects_[static_cast<std::size_t>(i)];
        const bool sel = i == pageIndex_;
        const bool lastRow = r.Bottom == frameTop;
        // Overdraws the page frame's highlight under the selected tab with the face colour, which
        // joins the tab to its page.
        if (sel) {
            c->Pen()->SetColor(Color());
            c->MoveTo(r.Left + 1, r.Bottom);
            c->LineTo(r.Right - 1, r.Bottom);
        }
        // Unselected tabs start 2 pixels lower, so the selected one stands out.
        const int top = sel ? r.Top : r.Top + 2;
        const int bottom = (sel && lastRow) ? r.Bottom + 1 : r.Bottom;
        c->Pen()->SetColor(clBtnHighlight);
        c->MoveTo(r.Left, bottom - 1);
        c->LineTo(r.Left, top + 2);
        c->LineTo(r.Left + 2, top);
        c->LineTo(r.Right - 2, top);
        c->Pen()->SetColor(clWindowFrame);
        c->MoveTo(r.Right - 2, top + 1);
        c->LineTo(r.Right - 1, top + 2);
        c->LineTo(r.Right - 1, bottom);
        c->Pen()->SetColor(clBtnShadow);
        c->MoveTo(r.Right - 2, top + 2);
        c->LineTo(r.Right - 2, bottom);
        TRect tr = rtl::Rect(r.Left + 2, top + 1, r.Right - 2, r.Bottom - 1);
        c->DrawText(pages_.Get(i), tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void TTabbedNotebook::Resize() {
    TCustomControl::Resize();
    layout();
    showCurrent();
    Invalidate();
}

void TTabbedNotebook::Loaded() {
    TCustomControl::Loaded();
    const int n = PageCount();
    if (pageIndex_ >= n) pageIndex_ = n - 1;
    // A stored index of 5 with 3 pages has become 2 above; a negative one becomes 0 here.
    if (pageIndex_ < 0 && n > 0) pageIndex_ = 0;
    layout();
    showCurrent();
    Invalidate();
}

void TTabbedNotebook::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    int i = TabAt(x, y);
    if (i < 0 || i == pageIndex_) return;
    // Starts as true, so without a handler the click switches the page; a handler vetoes the
    // switch by clearing it.
    bool allow = true;
    if (OnChange) OnChange(this, i, allow);
    if (allow) SetPageIndex(i);
}

void TTabbedNotebook::CMFontChanged() {
    TCustomControl::CMFontChanged();
    layout();
}

}  // namespace vcl
