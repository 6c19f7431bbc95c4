#pragma once

// The standard normal distribution function (Abramowitz and Stegun 26.2.17).
double NormalCdf(double x);

// The expected result of a player rated a against one rated b; 40 points favour the first.
double WinProbability(double ratingA, double ratingB);
