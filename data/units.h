#pragma once
// Unit conversions and the NUL filter of the data core. The inverse
// conversions divide rather than multiply by a reciprocal: 12.7 cm must give
// exactly 5 in.
#include <QString>

namespace units {

inline constexpr double kCentimetersPerInch = 2.54;
inline constexpr double kSquareFeetPerSquareMeter = 10.764;
inline constexpr double kLitersPerGallon = 3.785411784;
inline constexpr double kGallonsPerInchSquareFoot = 0.62;

double CentimetersToInches(double x);
double InchesToCentimeters(double x);
double SquareFeetToSquareMeters(double x);
double SquareMetersToSquareFeet(double x);
double GallonsToLiters(double x);
double InchesToGallons(double x);

// The text with every NUL character removed, everything else kept in order.
QString FilterString(const QString& text);

}  // namespace units
