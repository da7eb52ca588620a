#pragma once
// A position between two limits, for the controls that hold one (LED meter,
// slider, dial, numeric read-out). Plain value logic, no windowing.
//
// The limits and the position are 32-bit; every sum and difference is taken in
// 64-bit arithmetic, so nothing wraps (a 16-bit property simply never uses the
// rest of the range). The model does not decide when a control compares,
// repaints or notifies: each control keeps its own rules and uses the pieces.
#include <cstdint>
#include <functional>

namespace vcl {

class TRangeValue {
public:
    // Which limit wins when the limits are inverted (Min > Max).
    enum class TClampOrder {
        coMaxThenMin,  // cut to Max, then raise to Min: Min wins
        coMinThenMax,  // raise to Min, then cut to Max: Max wins
    };

    TRangeValue() = default;
    TRangeValue(int32_t min, int32_t max, int32_t position, TClampOrder order = TClampOrder::coMaxThenMin)
        : min_(min), max_(max), position_(position), order_(order) {}

    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    int32_t Position() const { return position_; }
    TClampOrder ClampOrder() const { return order_; }
    void SetClampOrder(TClampOrder order) { order_ = order; }

    // Store the limit only; the position is not limited (call Limit() for that).
    void SetMin(int32_t value) { min_ = value; }
    void SetMax(int32_t value) { max_ = value; }

    // v limited to the range in the clamp order.
    int32_t Clamp(int64_t v) const {
        if (order_ == TClampOrder::coMaxThenMin) {
            if (v > max_) v = max_;
            if (v < min_) v = min_;
        } else {
            if (v < min_) v = min_;
            if (v > max_) v = max_;
        }
        return static_cast<int32_t>(v);
    }

    // Stores the limited value; OnChange fires when the stored position changed.
    // Returns whether it changed.
    bool SetPosition(int64_t v) {
        const int32_t c = Clamp(v);
        if (c == position_) return false;
        position_ = c;
        if (OnChange) OnChange();
        return true;
    }
    // Position + delta (64-bit), limited.
    bool Step(int64_t delta) { return SetPosition(static_cast<int64_t>(position_) + delta); }
    // Limits the stored position after a change of the limits.
    bool Limit() { return SetPosition(position_); }

    // Max - Min, without wrapping.
    int64_t Range() const { return static_cast<int64_t>(max_) - min_; }
    // (v - Min) / (Max - Min); 0 when the range is not positive.
    double Fraction(int64_t v) const {
        const int64_t r = Range();
        return r > 0 ? static_cast<double>(v - min_) / static_cast<double>(r) : 0.0;
    }
    double Fraction() const { return Fraction(position_); }

    // The one change hook: after the stored position changed.
    std::function<void()> OnChange;

private:
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t position_ = 0;
    TClampOrder order_ = TClampOrder::coMaxThenMin;
};

}  // namespace vcl
