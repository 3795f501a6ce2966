/*
 * Converts lengths, areas and volumes between metric and imperial units with the constants of
 * units.h, and strips NUL characters from text.
 */
#include "data/units.h"

namespace units {

double CentimetersToInches(double x) { return x / kCentimetersPerInch; }
double InchesToCentimeters(double x) { return x * kCentimetersPerInch; }
double SquareFeetToSquareMeters(double x) { return x / kSquareFeetPerSquareMeter; }
double SquareMetersToSquareFeet(double x) { return x * kSquareFeetPerSquareMeter; }
double GallonsToLiters(double x) { return kLitersPerGallon * x; }
// x counts inch-square-feet, so 2 gives 2 × 0.62 = 1.24 gallons.
double InchesToGallons(double x) { return x * kGallonsPerInchSquareFoot; }

QString FilterString(const QString& text) {
    QString out = text;
    out.remove(QChar(u'\0'));
    return out;
}

}  // namespace units
