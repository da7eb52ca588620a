#pragma once
// Internal to the calendar unit: memoised positions for a batch of
// computations that ask for the same instants several times (the rise, transit
// and set of one day). A cached value is the very value the plain routine
// computes, so results with and without a cache are bit-identical.
// Not installed; not part of the public interface.
#include <cstdint>
#include "ZelCal/AstroCalc.h"

namespace AstroCalc::detail {

class TAstroCache {
public:
    struct TNutation {
        Extended DeltaPsi;  // 0.0001"
        Extended DeltaEps;  // 0.0001"
    };
    bool FindNutation(TDateTime d, TNutation& n) const;
    void StoreNutation(TDateTime d, const TNutation& n);
    bool FindPosition(int body, TDateTime d, TAstroPosition& p) const;
    void StorePosition(int body, TDateTime d, const TAstroPosition& p);

private:
    static constexpr int Size = 8;
    struct TNutEntry { uint64_t Key; TNutation Value; };
    struct TPosEntry { uint64_t Key; TAstroPosition Value; };
    TNutEntry nut_[Size]{};
    int nutCount_ = 0, nutNext_ = 0;
    // Bodies: 0 Moon, 1 Sun, 2 the Sun of the precise routines.
    TPosEntry pos_[3][Size]{};
    int posCount_[3] = {0, 0, 0}, posNext_[3] = {0, 0, 0};
};

void EclipticToEquatorial(TDateTime date, TAstroPosition& P, TAstroCache* cache);
// Nutation in longitude and true obliquity of the ecliptic, degrees.
void NutationAndObliquity(TDateTime date, Extended& deltaPsi, Extended& eps, TAstroCache* cache);
TAstroPosition PreciseSunPosition(TDateTime tt, TAstroCache* cache);
TDateTime PreciseRiseTransitSet(TDateTime date, Extended phi, Extended L, int body, int event,
                                TAstroCache* cache);
TAstroPosition SunPosition(TDateTime date, TAstroCache* cache);
TAstroPosition MoonPosition(TDateTime date, TAstroCache* cache);
void TopocentricCorrection(TAstroPosition& P, TDateTime date, Extended phi, Extended L, Extended H,
                           TAstroCache* cache);
Extended MoonIllumination(TDateTime date, TAstroCache* cache);
TDateTime RiseTransitSet(TDateTime date, Extended phi, Extended L, int body, int event,
                         TAstroCache* cache);

}  // namespace AstroCalc::detail
