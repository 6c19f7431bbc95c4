/*
 * Approximates the normal distribution and turns a rating difference into a win probability.
 */
#include "wordgame/Probability.h"

#include <cmath>

double NormalCdf(double x)
{
    // The polynomial fits only x of zero or more; symmetry gives the rest.
    if (x < 0)
        return 1.0 - NormalCdf(-x);
    const double t = 1.0 / (1.0 + 0.2316419 * x);
    const double poly =
        t * (0.31938153 +
             t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
    return 1.0 - 0.398942280401433 * std::exp(-x * x / 2.0) * poly;
}

double WinProbability(double ratingA, double ratingB)
{
    return NormalCdf((40.0 + ratingA - ratingB) / 284.0);
}
