/*
 * Provides plain value types that are copied freely, and small inline helpers for them. Rectangles
 * are built from edges or from a position and size, and the helpers then move, grow or test them
 * under one half-open rule. Enumeration sets keep their members as bits of a single integer, so
 * the set operations are simple bit operations.
 */
#pragma once
// Basic value types shared by every layer: numbers, dates, points and rectangles.
#include <cstdint>
#include <functional>

namespace rtl {

using Extended = long double;  // 80-bit on x86-64
using TDateTime = double;      // 1.0 = 1 January of the year 1, fraction = time of day

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom are exclusive, as in the classic desktop API.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    // No + 1 is needed because Right is exclusive: Left 2 and Right 5 cover the columns 2, 3 and
    // 4. Swapped edges give a negative width.
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
// Takes a size where Rect takes edges: Bounds(10, 20, 30, 40) has Right 40 and Bottom 60.
inline TRect Bounds(int l, int t, int w, int h) { return TRect{l, t, l + w, t + h}; }
inline TPoint Point(int x, int y) { return TPoint{x, y}; }
// Each side moves, so the width changes by 2 * dx. Negative values shrink the rectangle and can
// turn it inside out.
inline void InflateRect(TRect& r, int dx, int dy) { r.Left -= dx; r.Top -= dy; r.Right += dx; r.Bottom += dy; }
inline void OffsetRect(TRect& r, int dx, int dy) { r.Left += dx; r.Right += dx; r.Top += dy; r.Bottom += dy; }
inline bool PtInRect(const TRect& r, TPoint p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

// A small set of enumeration values (ordinals below 32).
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) { for (E v : values) bits_ |= bit(v); }
    constexpr bool Contains(E v) const { return (bits_ & bit(v)) != 0; }
    // Include and Exclude change the set itself, while the operators below return a new one.
    constexpr TSet& Include(E v) { bits_ |= bit(v); return *this; }
    constexpr TSet& Exclude(E v) { bits_ &= ~bit(v); return *this; }
    constexpr TSet operator+(E v) const { TSet s = *this; return s.Include(v); }
    constexpr TSet operator-(E v) const { TSet s = *this; return s.Exclude(v); }
    constexpr TSet operator+(TSet o) const { TSet s; s.bits_ = bits_ | o.bits_; return s; }
    constexpr TSet operator-(TSet o) const { TSet s; s.bits_ = bits_ & ~o.bits_; return s; }
    constexpr TSet operator*(TSet o) const { TSet s; s.bits_ = bits_ & o.bits_; return s; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint32_t Bits() const { return bits_; }
    friend constexpr bool operator==(TSet, TSet) = default;
private:
    // An ordinal of 32 or more would make this shift undefined.
    static constexpr uint32_t bit(E v) { return uint32_t{1} << static_cast<unsigned>(v); }
    uint32_t bits_ = 0;
};

// The forward declaration is enough, as the event type only passes a pointer.
class TObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace rtl
