// The main window's unit conversions and NUL filter: thin statics over data/.
#include "app/window1.h"
#include "data/units.h"

// Each of these forwards its argument unchanged to the units function of the same name and returns
// that result, adding no rounding, range check or state of its own.
double Window1::m_util_CentimetersToInches(double x) { return units::CentimetersToInches(x); }
double Window1::m_util_InchesToCentimeters(double x) { return units::InchesToCentimeters(x); }
double Window1::m_util_SquareFeetToSquareMeters(double x) { return units::SquareFeetToSquareMeters(x); }
double Window1::m_util_SquareMetersToSquareFeet(double x) { return units::SquareMetersToSquareFeet(x); }
double Window1::m_util_GallonsToLiters(double x) { return units::GallonsToLiters(x); }
double Window1::m_util_InchesToGallons(double x) { return units::InchesToGallons(x); }
// The text goes through units::FilterString as is; the window keeps nothing of it.
QString Window1::m_util_FilterString(const QString& text) { return units::FilterString(text); }
